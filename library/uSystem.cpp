/*
 * Creates the application object once and owns it in a function-local static; the global Sistema
 * only points to it, and its buffer is open from construction.
 */
#include "library/uSystem.h"

TSistema* Sistema = nullptr;

TSistema::TSistema() : FStream(std::make_unique<QBuffer>()) {
    FStream->open(QIODevice::ReadWrite);
}

TSistema::~TSistema() = default;

void TSistema::ClearForms() {
    FFormList.clear();
}

bool TSistema::SetBackupFlag(const QString&, bool) {
    return true;
}

TSistema* CreateSistema() {
    static std::unique_ptr<TSistema> instance;
    if (!instance)
        instance = std::make_unique<TSistema>();
    Sistema = instance.get();
    return Sistema;
}
