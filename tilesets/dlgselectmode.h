#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TileArt;
class TilePickerStrip;

// The group editor: one tile group's name and its comma-separated ids, with
// the pictures of the default texture list to pick ids from. The opener sets
// the caption, the help text and both fields, shows it through runModal and
// reads the fields back after OK.
class DlgSelectMode : public QDialog
{
    Q_OBJECT
public:
    // `art`: the loaded game files, or null before a load (white pictures).
    // The picture column is filled from the default list at once; a list that
    // cannot be read is reported and the dialog keeps the entries before it.
    explicit DlgSelectMode(const TileArt* art, QWidget* parent = nullptr);
    ~DlgSelectMode() override;

    void setHelpText(const QString& text);
    QString helpText() const;
    // The group's name (edCaption).
    void setGroupName(const QString& name);
    QString groupName() const;
    // The ids (edTileList): set as lines, read back as the whole text.
    void setTileListLines(const QStringList& lines);
    void setTileListText(const QString& text);
    QString tileListText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void btnAddIDClick();
    void btnFindClick();
    void cbShowIDClick();

    const TileArt* art_;
    QLineEdit* edCaption = nullptr;
    QPlainTextEdit* edTileList = nullptr;
    QLabel* lblHelpText = nullptr;
    std::unique_ptr<TilePickerStrip> strip_;
    QToolButton* btnAddID = nullptr;
    QLineEdit* edFindID = nullptr;
    QPushButton* btnFind = nullptr;
    QCheckBox* cbShowID = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
