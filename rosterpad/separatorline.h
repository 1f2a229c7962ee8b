#pragma once

class QFrame;
class QString;
class QWidget;

// A horizontal line across the panel, told to accessibility tools as a separator: Qt calls a
// plain QFrame a border, which the accessibility bus shows as a top-level window.
QFrame *separatorLine(QWidget *parent, const QString &name, int top, int width);
