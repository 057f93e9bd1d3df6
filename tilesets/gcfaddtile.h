#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TileArt;
class TilePickerStrip;

// The single-id dialog: one texture list item typed or picked from the
// pictures of the default texture list. The opener sets the caption, the
// field's label and text, shows it through runModal and reads the text back
// after OK.
class GCFAddTile : public QDialog
{
    Q_OBJECT
public:
    // `art`: the loaded game files, or null before a load (white pictures).
    // The picture row is filled from the default list at once; a list that
    // cannot be read is reported and the dialog keeps the entries before it.
    explicit GCFAddTile(const TileArt* art, QWidget* parent = nullptr);
    ~GCFAddTile() override;

    // The label of edAddTile.
    void setFieldLabel(const QString& text);
    QString fieldLabel() const;
    // The item's text (edAddTile).
    void setFieldText(const QString& text);
    QString fieldText() const;

private:
    void FormCreate();
    void btnAddIDClick();

    const TileArt* art_;
    QLabel* lblAddTile = nullptr;
    QLineEdit* edAddTile = nullptr;
    std::unique_ptr<TilePickerStrip> strip_;
    QToolButton* btnAddID = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
