#pragma once

#include <sqlite3.h>

namespace quorint::test {

// A file layer under the database engine that fails one chosen operation, as a full disk, a
// failing disk or a lost lock would. While an instance lives it is the engine's default layer,
// so every connection opened meanwhile goes through it; it forwards everything to the layer it
// replaced until armed. One instance at a time.
class FaultyVfs {
  public:
    enum class Fault { Write, DiskFull, Sync, Lock };

    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // From now on the `nth` operation of the kind (counted from 1) fails, and only that one.
    void arm(Fault fault, int nth);
    // Stops failing and counting.
    void disarm();
    // Whether the armed operation has been failed since arm().
    bool fired() const;
    // How many operations of the armed kind passed since arm().
    int seen() const;

  private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* base_ = nullptr;
};

}  // namespace quorint::test
