/*
 * Connects the DialogHost interface to QML. ask adds requests to a queue, and the open dialog's
 * title and text are read from the queue's front. The button and field models are owned members
 * refilled in place, which is why they are CONSTANT properties.
 */
#pragma once

#include "DialogButtonModel.h"
#include "DialogFieldModel.h"
#include "core/platform/DialogHost.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <memory>

namespace zorvan {

// The window's dialogs: one at a time, later questions wait their turn. DialogView draws the open one.
class QmlDialogHost : public QObject, public DialogHost {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the application")
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(zorvan::DialogButtonModel* buttons READ buttons CONSTANT)
    Q_PROPERTY(zorvan::DialogFieldModel* fields READ fields CONSTANT)
public:
    explicit QmlDialogHost(QObject* parent = nullptr);
    ~QmlDialogHost() override;

    QCoro::Task<DialogAnswer> ask(DialogRequest request) override;

    // Open exactly while any request is queued.
    bool isOpen() const { return !m_queue.empty(); }
    QString title() const;
    QString text() const;
    DialogButtonModel* buttons() { return &m_buttons; }
    DialogFieldModel* fields() { return &m_fields; }

    Q_INVOKABLE void press(const QString& buttonId);
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    // A waiting question and the shared promise that its ask coroutine awaits; only the destructor
    // and _answer finish that promise.
    struct Pending {
        DialogRequest request;
        std::shared_ptr<QPromise<DialogAnswer>> promise;
    };
    void _answer(DialogAnswer answer);
    void _showFront();

    std::deque<Pending> m_queue;
    DialogButtonModel m_buttons;
    DialogFieldModel m_fields;
};

} // namespace zorvan
