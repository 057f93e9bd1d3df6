#pragma once

#include "patches/coordslist.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The coordinates index: a list of X and Y texts kept in "coords.def" beside
// the program, shown modally for one use. "&OK" copies the chosen entry into
// the main window's jump edits; "Cancel" keeps the list; the close box
// drops the changes of this opening.
class ListForm : public QDialog
{
    Q_OBJECT
public:
    // Takes the jump edits of `mainWindow` into the input fields and loads
    // the working list file.
    explicit ListForm(QWidget* mainWindow);

    // The rows of the list, in order.
    std::vector<CoordEntry> entries() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TLLoadClick();
    void TLSaveClick();
    void TLAddClick();
    void TLRemoveClick();
    void TlOKClick();
    void TlCancelClick();
    void TempCoordsClick();
    void TempLoadClick();
    void TempSaveClick();

    void setEntries(const std::vector<CoordEntry>& list);
    void appendEntry(const CoordEntry& entry);

    QWidget* mainWindow_;
    QTableWidget* Seznam = nullptr;
    QLineEdit* PridatX = nullptr;
    QLineEdit* PridatY = nullptr;
    QPushButton* TLLoad = nullptr;
    QPushButton* TLSave = nullptr;
    QPushButton* TLAdd = nullptr;
    QPushButton* TLRemove = nullptr;
    QPushButton* TlOK = nullptr;
    QPushButton* TlCancel = nullptr;
    QPushButton* TempCoords = nullptr;
    QPushButton* TempLoad = nullptr;
    QPushButton* TempSave = nullptr;
};
