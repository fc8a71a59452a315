#pragma once
// Hands the memory the process keeps without using it back to the system: the page caches of the
// database connections the calling thread has open (read again from their files when next needed)
// and the free heap the allocator keeps for later. It costs a few milliseconds, so it belongs where
// a screen or a piece of work has ended, not in a loop.

void DevolverMemoriaOciosa();
