#pragma once

#include <QDialog>

#include <filesystem>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The About box: the program's name, a notice, acknowledgements and a link
// to the user guide that ships beside the program. Made without owner and
// shown without blocking, so several may be open; "Ok" closes and frees it.
// The link takes the keyboard focus with Tab and opens with Enter or a click.
class InfoForm : public QDialog
{
    Q_OBJECT
public:
    explicit InfoForm(QWidget* parent = nullptr);

    // The user guide the link opens: "README.md" in the program directory.
    static std::filesystem::path userGuidePath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OdkazClick();
    // Draws or hides the line around the link that tells it has the focus.
    void showLinkFocus(bool focused);
    void TlacitkoOKClick();

    QLabel* TextCopy = nullptr;
    QLabel* Notice = nullptr;
    QPlainTextEdit* Podekovani = nullptr;
    QLabel* Odkaz = nullptr;
    QPushButton* TlacitkoOK = nullptr;
};
