/*
 * Keeps the message as a QString for message() and as what() text.
 */
#include "DatabaseError.h"

DatabaseError::DatabaseError(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message)
{
}
