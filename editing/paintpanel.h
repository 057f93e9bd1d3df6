#pragma once

#include <QObject>
#include <QStyleOptionSpinBox>

#include <functional>

class QChar;
class QEvent;
class QLineEdit;
class QSpinBox;

// The painting panel's edits that the tools' settings come from.
struct PaintPanelControls {
    QSpinBox* brushSizeMover = nullptr;
    QLineEdit* brushSizeEdit = nullptr;
    QLineEdit* randomRangeEdit = nullptr;
    QSpinBox* randomRangeUpDown = nullptr;
    QLineEdit* zValueEdit = nullptr;
};

// The small behaviours of the painting panel: the brush size's up-down
// writes its edit, the random range's up-down writes its edit on every
// click (also at a limit), and the Z edit takes only "-" and digits, the
// status line following each key. Owned by the main window; it connects
// itself to the controls.
class PaintPanel : public QObject
{
    Q_OBJECT
public:
    // `updateStatusLine` rewrites the status line (it names Z).
    PaintPanel(const PaintPanelControls& controls, std::function<void()> updateStatusLine,
               QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The random range up-down was clicked: its position goes into the edit.
    void udRValueClick();

    PaintPanelControls controls_;
    std::function<void()> updateStatusLine_;
};

// The style option an up-down is drawn with, for finding its arrows.
QStyleOptionSpinBox upDownStyleOption(const QSpinBox& box);
// Whether the event clicks one of the up-down's arrows (left button) or
// presses one of its stepping keys, also when the step is at a limit.
bool isUpDownStep(const QSpinBox& box, const QEvent* event);

// Whether a character typed in the Z edit passes its filter: "-" and the
// digits; editing keys (backspace and other control characters) always pass.
bool zEditAcceptsCharacter(QChar character);
