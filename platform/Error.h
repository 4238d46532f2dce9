#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The base of every error that we raise. Its text is meant for the user's error box.
class Error : public std::exception {
public:
    explicit Error(const QString& text) : utf8(text.toUtf8()) {}

    const char* what() const noexcept override { return utf8.constData(); }
    QString Text() const { return QString::fromUtf8(utf8); }

    // For a caller that knows where it happened and passes the error on.
    void Prepend(const QString& context) { utf8.prepend(context.toUtf8()); }

private:
    QByteArray utf8;
};
