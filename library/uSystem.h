#pragma once
// The application object: a scratch buffer that screens use to move pictures out of blob
// fields, the shared web-service worker of the server link, and the list of open screens.
// User-interface thread only.

#include <QBuffer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class TfrmPadrao;

class TSistema final {
public:
    TSistema();
    ~TSistema();
    Q_DISABLE_COPY_MOVE(TSistema)

    // The shared worker; the server link creates it and hands it over at start-up. Not owned:
    // it lives as long as the server link keeps it.
    QObject* Service() const { return FService; }
    template <class T> T* Service() const { return qobject_cast<T*>(FService.data()); }
    void SetService(QObject* Value) { FService = Value; }
    // A scratch buffer, open for reading and writing; users clear it before and after use.
    QBuffer& Stream() { return *FStream; }

    // Empties the list of open screens.
    void ClearForms();
    // Releases cached memory; the desktop keeps none.
    void LimparMemoria() {}
    // Marks a file as kept out of (or put into) the device's backup; the desktop has no such
    // backup, so nothing is marked and the answer carries no meaning.
    bool SetBackupFlag(const QString& AFileName, bool ABackup);

private:
    QPointer<QObject> FService;
    std::unique_ptr<QBuffer> FStream;
    QList<QPointer<TfrmPadrao>> FFormList;
};

// The one application object; nullptr until CreateSistema runs.
extern TSistema* Sistema;
// Creates the application object once (the server link does it at start-up); later calls
// return the same one. It lives until the process ends.
TSistema* CreateSistema();
