#pragma once

class QString;
class QWidget;

// A modal box with one "OK" button, titled with the application title.
class MessageBox {
public:
    // Blocks the calling GUI thread until the user dismisses the box.
    static void show(QWidget* parent, const QString& message, bool serious);
};
