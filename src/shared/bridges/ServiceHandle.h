#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <typeindex>
#include <typeinfo>

namespace zorvan {

// Carries a process-wide object that is not a QObject (an endpoint group such as AuthApi) through QML
// to the state class of a page. The state class asks for the type it expects; a wrong type gives null.
class ServiceHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the application")
public:
    template <class T>
    explicit ServiceHandle(T* object, QObject* parent = nullptr)
        : QObject(parent), m_object(object), m_type(typeid(T)) {}

    template <class T> T* as() const {
        return m_type == std::type_index(typeid(T)) ? static_cast<T*>(m_object) : nullptr;
    }

private:
    void* m_object;
    std::type_index m_type;
};

} // namespace zorvan
