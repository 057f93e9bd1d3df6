#include "editing/paintpanel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStyle>

QStyleOptionSpinBox upDownStyleOption(const QSpinBox& box)
{
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.buttonSymbols = box.buttonSymbols();
    option.frame = box.hasFrame();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                         QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return option;
}
bool isUpDownStep(const QSpinBox& box, const QEvent* event)
{
    if (!box.isEnabled())
        return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
               key == Qt::Key_PageDown;
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QStyleOptionSpinBox option = upDownStyleOption(box);
    const QStyle::SubControl part = box.style()->hitTestComplexControl(
        QStyle::CC_SpinBox, &option, mouse->position().toPoint(), &box);
    return part == QStyle::SC_SpinBoxUp || part == QStyle::SC_SpinBoxDown;
}
bool zEditAcceptsCharacter(QChar character)
{
    // Control characters come from editing keys (Backspace, Delete, Tab,
    // Ctrl+A ...), not from typing: the edit keeps handling those.
    return !character.isPrint() || character == QChar('-') ||
           (character >= QChar('0') && character <= QChar('9'));
}

PaintPanel::PaintPanel(const PaintPanelControls& controls, std::function<void()> updateStatusLine,
                       QObject* parent)
    : QObject(parent), controls_(controls), updateStatusLine_(std::move(updateStatusLine))
{
    if (controls_.brushSizeMover && controls_.brushSizeEdit)
        connect(controls_.brushSizeMover, &QSpinBox::valueChanged, this,
                [this](int value) { controls_.brushSizeEdit->setText(QString::number(value)); });
    if (controls_.randomRangeUpDown && controls_.randomRangeEdit) {
        connect(controls_.randomRangeUpDown, &QSpinBox::valueChanged, this,
                [this] { udRValueClick(); });
        // A click at a limit changes no value, so the clicks themselves are
        // watched too: the position is written on every one.
        controls_.randomRangeUpDown->installEventFilter(this);
    }
    if (controls_.zValueEdit)
        controls_.zValueEdit->installEventFilter(this);
}

void PaintPanel::udRValueClick()
{
    controls_.randomRangeEdit->setText(QString::number(controls_.randomRangeUpDown->value()));
}

bool PaintPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == controls_.randomRangeUpDown) {
        // Written before the up-down steps; a step that changes the value
        // writes again through valueChanged.
        if (isUpDownStep(*controls_.randomRangeUpDown, event))
            udRValueClick();
        return QObject::eventFilter(watched, event);
    }
    if (watched != controls_.zValueEdit || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // A Ctrl combination is a shortcut of the edit (select all, copy), not typing.
    const bool shortcut =
        (key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & Qt::AltModifier);
    if (!shortcut && !text.isEmpty() && !zEditAcceptsCharacter(text.front())) {
        if (updateStatusLine_)
            updateStatusLine_();
        return true;
    }
    // The status line shows the Z text, so it follows after the edit.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (updateStatusLine_)
                updateStatusLine_();
        },
        Qt::QueuedConnection);
    return false;
}
