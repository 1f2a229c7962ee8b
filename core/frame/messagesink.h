#pragma once

#include <QString>

class QWidget;

// Where the editors' messages go. Tests collect them instead of showing a box.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void showError(QWidget *parent, const QString &title, const QString &text) = 0;
};

class BoxMessageSink : public MessageSink
{
public:
    void showError(QWidget *parent, const QString &title, const QString &text) override;
};
