#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <memory>

// One running copy per desktop. The first copy holds a lock and listens on a
// local socket; a later copy finds the lock taken, asks the first to come to
// the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the desktop session; defaultKey() is per user and display.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultKey();

    // True when this process is the running copy. Otherwise the running copy
    // has been asked to come forward (when it could be reached).
    bool claim();
    bool isPrimary() const { return server_ != nullptr; }

signals:
    void activationRequested();

private:
    bool notifyPrimary() const;

    QString key_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};

// Brings a main window to the front, restoring it first when minimised.
void bringToFront(QWidget* window);
