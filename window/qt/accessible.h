#pragma once

class QObject;
class QString;
class QAccessibleInterface;

// What a screen reader gets beyond Qt's defaults, for QAccessible::installFactory:
// - Form1 is a frame (a plain QWidget would be a "filler"), so its title is read as the window's;
// - lblArea is read as its prompt and its value together ("Area 12"), the value alone being its
//   accessible value; QLabel::setText then raises the name change that makes a screen reader
//   speak the new area.
QAccessibleInterface* TavrelAccessibleFactory(const QString& className, QObject* object);
