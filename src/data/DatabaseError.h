#pragma once

#include <QString>

#include <stdexcept>

// Every failure of the client database layer: the message names the table or
// file and says what is wrong, ready to show to the user.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};
