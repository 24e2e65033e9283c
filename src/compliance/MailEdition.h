#pragma once

#include <QString>
#include <QTemporaryDir>

// Where one e-mail run keeps its attachment: "report.html" (the name the
// recipient sees) in a directory made for this run alone, readable by the user
// only and removed with the object. Two runs at once (scheduled blotters,
// two windows) each send their own report.
class MailEdition {
public:
    // Throws std::runtime_error when the directory cannot be made.
    explicit MailEdition(const QString& privateDir);
    QString path() const;

private:
    QTemporaryDir dir_;
};
