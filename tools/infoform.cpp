#include "tools/infoform.h"

#include "editor/dialogs.h"
#include "editor/programdir.h"
#include "tools/urlopener.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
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
    Odkaz = new QLabel("<u>User guide</u>", this);
    Odkaz->setObjectName("Odkaz");
    Odkaz->setAccessibleName("User guide");
    Odkaz->setToolTip(QString::fromStdU16String(userGuidePath().u16string()));
    Odkaz->setCursor(Qt::PointingHandCursor);
    QPalette linkColour = Odkaz->palette();
    linkColour.setColor(QPalette::WindowText, linkColour.color(QPalette::Link));
    Odkaz->setPalette(linkColour);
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
}

std::filesystem::path InfoForm::userGuidePath()
{
    return shippedDirectory() / progfiles::UserGuide;
}

bool InfoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Odkaz && event->type() == QEvent::MouseButtonRelease) {
        // Runs once the click has returned: the message it may show can see
        // this box closed and freed under it, which the label's own event
        // delivery would not survive.
        QMetaObject::invokeMethod(this, &InfoForm::OdkazClick, Qt::QueuedConnection);
        return true;
    }
    return QDialog::eventFilter(watched, event);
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
