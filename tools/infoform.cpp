#include "tools/infoform.h"

#include "base/programdir.h"
#include "tools/urlopener.h"
#include "ui/dialogs.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const char* const kNotice = "A terrain editor for land map files. Keep a copy of your maps.";
const char* const kAcknowledgements =
    "Thanks to everyone who tried early versions, reported faults and suggested "
    "improvements.\n"
    "Built with Qt and the C++ standard library.\n"
    "This program is provided as is, without warranty of any kind.";

} // namespace

InfoForm::InfoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("InfoForm");
    setWindowTitle("Orvane Glebecraft - About program");
    setAttribute(Qt::WA_DeleteOnClose);

    auto* column = new QVBoxLayout(this);
    TextCopy = new QLabel("Orvane Glebecraft", this);
    TextCopy->setObjectName("TextCopy");
    QFont title("Arial Black");
    // Where that face is missing, the heaviest one at hand stands in, not a
    // regular one.
    title.setWeight(QFont::Black);
    title.setPixelSize(43);
    TextCopy->setFont(title);
    TextCopy->setAlignment(Qt::AlignCenter);
    TextCopy->setMinimumSize(461, 60);
    column->addWidget(TextCopy);

    Notice = new QLabel(kNotice, this);
    Notice->setObjectName("Notice");
    Notice->setAlignment(Qt::AlignCenter);
    column->addWidget(Notice);

    Podekovani = new QPlainTextEdit(kAcknowledgements, this);
    Podekovani->setObjectName("Podekovani");
    Podekovani->setAccessibleName("Acknowledgements");
    Podekovani->setReadOnly(true);
    Podekovani->setFixedSize(465, 86);
    column->addWidget(Podekovani, 0, Qt::AlignHCenter);

    auto* bottom = new QHBoxLayout;
    // A link: a click opens it, Tab gives it the focus (a line drawn around
    // it shows so) and Enter or Space open it.
    Odkaz = new QLabel("<a href=\"guide\">User guide</a>", this);
    Odkaz->setObjectName("Odkaz");
    Odkaz->setAccessibleName("User guide");
    Odkaz->setToolTip(QString::fromStdU16String(userGuidePath().u16string()));
    Odkaz->setTextFormat(Qt::RichText);
    Odkaz->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    Odkaz->setFocusPolicy(Qt::StrongFocus);
    Odkaz->setFrameStyle(QFrame::Box | QFrame::Plain);
    showLinkFocus(false);
    Odkaz->installEventFilter(this);
    bottom->addWidget(Odkaz);
    bottom->addStretch(1);
    TlacitkoOK = new QPushButton("Ok", this);
    TlacitkoOK->setObjectName("TlacitkoOK");
    TlacitkoOK->setAccessibleName("Ok");
    TlacitkoOK->setDefault(true);
    bottom->addWidget(TlacitkoOK);
    column->addLayout(bottom);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(TlacitkoOK, &QPushButton::clicked, this, &InfoForm::TlacitkoOKClick);
    // Runs once the click or key has returned: the message it may show can
    // see this box closed and freed under it, which the label's own event
    // delivery would not survive.
    connect(Odkaz, &QLabel::linkActivated, this, &InfoForm::OdkazClick, Qt::QueuedConnection);
}

std::filesystem::path InfoForm::userGuidePath()
{
    return shippedDirectory() / progfiles::UserGuide;
}

bool InfoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Odkaz)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Taken here, so Enter does not press the default "Ok" as well.
            QMetaObject::invokeMethod(this, &InfoForm::OdkazClick, Qt::QueuedConnection);
            return true;
        default:
            break;
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        showLinkFocus(event->type() == QEvent::FocusIn);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void InfoForm::showLinkFocus(bool focused)
{
    // The frame is always there, so the box keeps its size; only its colour
    // tells the focus.
    QPalette palette = Odkaz->palette();
    palette.setColor(QPalette::WindowText,
                     focused ? palette.color(QPalette::Highlight) : QColor(Qt::transparent));
    Odkaz->setPalette(palette);
}

void InfoForm::OdkazClick()
{
    const QString guide = QString::fromStdU16String(userGuidePath().u16string());
    // Nothing of this box is touched after the message: it may be gone.
    if (!openUrl(QUrl::fromLocalFile(guide)))
        Dialogs::instance().showMessage(this, "The user guide could not be opened: " + guide);
}

void InfoForm::TlacitkoOKClick()
{
    close();
}
