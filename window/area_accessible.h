#pragma once

class QObject;
class QString;
class QAccessibleInterface;

// What a screen reader hears of lblArea: its prompt and its current value together ("Area 12"),
// with the value alone as the accessible value. QLabel::setText then raises the name-change
// event that makes a screen reader speak the new area. Install with QAccessible::installFactory.
QAccessibleInterface* AreaAccessibleFactory(const QString& className, QObject* object);
