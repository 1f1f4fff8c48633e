/*
 * Places a layer over the default SQLite file layer that fails one chosen write, sync or lock call
 * on demand. The constructor registers a copy of the default layer as the new default, with only
 * xOpen replaced; xOpen puts the base layer's file right after a File header and gives SQLite
 * method functions that forward to it, the failable ones first asking strikes. All settings live
 * in one file-scope State, so only one instance may exist at a time. arm picks which kind and
 * which occurrence fails, and fired and seen report what happened.
 */
#include "FaultyVfs.h"

#include <cstddef>
#include <stdexcept>

namespace quorint::test {
namespace {

struct State {
    bool armed = false;
    FaultyVfs::Fault fault = FaultyVfs::Fault::Write;
    int nth = 0;
    int seen = 0;
    bool fired = false;
    sqlite3_vfs* base = nullptr;
};

State state;

// The wrapper's file: its own header, then the base layer's file in the space after it.
struct File {
    sqlite3_file header;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

// True when this operation is the one to fail.
bool strikes(FaultyVfs::Fault kind) {
    // DiskFull is counted over write calls and fails one with SQLITE_FULL.
    const bool sameKind = state.fault == kind || (state.fault == FaultyVfs::Fault::DiskFull &&
                                                  kind == FaultyVfs::Fault::Write);
    // At most one call fails per arm; calls are counted from arm, so nth 3 lets two matching calls
    // through and fails the third, and nth 0 or 1 fails the first.
    if (!state.armed || state.fired || !sameKind) return false;
    ++state.seen;
    if (state.seen < state.nth) return false;
    state.fired = true;
    return true;
}

int xClose(sqlite3_file* file) {
    // The base file is closed only when its open set methods.
    const int rc = real(file)->pMethods ? real(file)->pMethods->xClose(real(file)) : SQLITE_OK;
    file->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}
int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (strikes(FaultyVfs::Fault::Write)) {
        return state.fault == FaultyVfs::Fault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    }
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}
int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return real(file)->pMethods->xTruncate(real(file), size);
}
int xSync(sqlite3_file* file, int flags) {
    if (strikes(FaultyVfs::Fault::Sync)) return SQLITE_IOERR_FSYNC;
    return real(file)->pMethods->xSync(real(file), flags);
}
int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
int xLock(sqlite3_file* file, int level) {
    if (strikes(FaultyVfs::Fault::Lock)) return SQLITE_IOERR_LOCK;
    return real(file)->pMethods->xLock(real(file), level);
}
int xUnlock(sqlite3_file* file, int level) {
    return real(file)->pMethods->xUnlock(real(file), level);
}
int xCheckReservedLock(sqlite3_file* file, int* reserved) {
    return real(file)->pMethods->xCheckReservedLock(real(file), reserved);
}
int xFileControl(sqlite3_file* file, int op, void* arg) {
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}
int xSectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }
int xDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

// Version 1: no shared memory and no memory mapping, so the engine keeps to the calls above,
// all of which can be failed.
const sqlite3_io_methods kMethods = {1,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* wrapper = reinterpret_cast<File*>(file);
    // The base layer's file lies just after the File header, inside the szOsFile bytes set in the
    // constructor.
    wrapper->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    // Cleared first so a failed base open is recognisable by its null methods.
    wrapper->real->pMethods = nullptr;
    const int rc = state.base->xOpen(state.base, name, wrapper->real, flags, outFlags);
    // When the base open left no methods, the wrapper has none either, and SQLite then does not
    // call xClose on it.
    file->pMethods = wrapper->real->pMethods ? &kMethods : nullptr;
    return rc;
}

}  // namespace

FaultyVfs::FaultyVfs() {
    // A set base marks a live instance, since the shared State holds only one.
    if (state.base) throw std::logic_error("one faulty file layer at a time");
    base_ = sqlite3_vfs_find(nullptr);
    state = State{.base = base_};
    // The copy keeps every base entry point except xOpen, zName and pNext; szOsFile grows by the
    // File header.
    vfs_ = *base_;
    vfs_.zName = "quorint-faulty";
    vfs_.pNext = nullptr;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = xOpen;
    // The second argument makes this layer the default, so connections opened afterwards use it.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Unregistering alone would leave no default, so the base layer is registered as default
    // again.
    sqlite3_vfs_register(base_, 1);
    // Clearing base lets the next instance be constructed.
    state = State{};
}

void FaultyVfs::arm(Fault fault, int nth) {
    state.armed = true;
    state.fault = fault;
    // Arming again resets the count and the fired flag.
    state.nth = nth;
    state.seen = 0;
    state.fired = false;
}

// fired and seen keep their values after disarming.
void FaultyVfs::disarm() { state.armed = false; }

bool FaultyVfs::fired() const { return state.fired; }

int FaultyVfs::seen() const { return state.seen; }

}  // namespace quorint::test
