#pragma once

class QGroupBox;
class QString;
class QWidget;

// Group box titles carry padding spaces (" Zoom ") so the frame line keeps
// its distance from the words; assistive tools are given the words alone.

// A new group box with the title `title`.
QGroupBox* titledBox(const QString& title, QWidget* parent);

// Sets the title of `box` and the name assistive tools speak for it: the
// title without its padding.
void setBoxTitle(QGroupBox* box, const QString& title);
