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

// The window's dialogs: one shown at a time, later questions wait their turn, except those asked
// while a button of the shown dialog acts in place: they go on top of it, and it comes back when they
// close. DialogView draws the shown one.
class QmlDialogHost : public QObject, public DialogHost {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the application")
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool acting READ isActing NOTIFY changed)
    Q_PROPERTY(zorvan::DialogButtonModel* buttons READ buttons CONSTANT)
    Q_PROPERTY(zorvan::DialogFieldModel* fields READ fields CONSTANT)
public:
    explicit QmlDialogHost(QObject* parent = nullptr);
    ~QmlDialogHost() override;

    QCoro::Task<DialogAnswer> ask(DialogRequest request) override;

    bool isOpen() const { return !m_queue.empty(); }
    QString title() const;
    QString text() const;
    QString note() const;
    // A button of the shown dialog is acting; further presses on it wait for the outcome.
    bool isActing() const { return !m_queue.empty() && m_queue.front().acting; }
    DialogButtonModel* buttons() { return &m_buttons; }
    DialogFieldModel* fields() { return &m_fields; }

    Q_INVOKABLE void press(const QString& buttonId);
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    struct Pending {
        quint64 serial = 0;
        DialogRequest request;
        std::shared_ptr<QPromise<DialogAnswer>> promise;
        bool acting = false;
        QMap<QString, QString> errors; // under the fields, by key
    };
    QCoro::Task<> _act(quint64 serial, DialogButton::Action action, DialogAnswer answer);
    Pending* _find(quint64 serial);
    void _close(quint64 serial, DialogAnswer answer);
    void _showFront();
    void _keepEdits();

    std::deque<Pending> m_queue; // the front is shown
    quint64 m_nextSerial = 1;
    DialogButtonModel m_buttons;
    DialogFieldModel m_fields;
};

} // namespace zorvan
