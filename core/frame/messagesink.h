#pragma once

#include <QString>

class QWidget;

// Where the editors' messages go. Tests collect them instead of showing a box.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void showError(QWidget *parent, const QString &title, const QString &text) = 0;
    // True where the player takes `accept`; `reject` is the default, which a sink that cannot
    // ask gives.
    virtual bool ask(QWidget *parent, const QString &title, const QString &text,
                     const QString &accept, const QString &reject);
};

class BoxMessageSink : public MessageSink
{
public:
    void showError(QWidget *parent, const QString &title, const QString &text) override;
    bool ask(QWidget *parent, const QString &title, const QString &text, const QString &accept,
             const QString &reject) override;
};
