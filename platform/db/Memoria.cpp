#include "platform/db/Memoria.h"

#include "platform/db/Connection.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void DevolverMemoriaOciosa() {
    TConnection::ReleaseCacheMemory();
#ifdef __GLIBC__
    // Freed blocks between live ones stay with the process until trimmed: after a screen of
    // pictures closes they would keep its whole size resident.
    malloc_trim(0);
#endif
}
