#pragma once

namespace quorint {

class Database;

// Whether the rests to pay stored in a company file can be trusted without recomputing them
// (docs/decisions/0095).
//
// This build keeps every rest right in the transaction that changes what it depends on, so an
// opening needs no recomputation, unless something else wrote to the file: an older build,
// another program, a person at the sqlcipher shell. Triggers stored in the file count every
// change such a writer makes to a row a rest depends on (an invoice's total, type or rest, an
// allocation row, a collection's cancellation) in qxStareRest; the next opening sees the count
// and recomputes. The program's own connections are not counted: a temporary trigger of the
// connection drops their count inside the engine, in the same statement, so nothing is left to
// clear after a kill. A whole transaction killed leaves the count as it was, with the rows.
class RestWatch {
  public:
    // The table and its triggers, the count set so that the next opening recomputes: a file
    // that had no watch may hold anything. A schema step (SchemaUpgrade).
    static void install(Database& db);

    // From now on this connection's writes keep the rests right and are not counted. Files
    // without the watch (a failed upgrade, a newer build's) are left as they are; every
    // opening then recomputes.
    static void trustOwnWrites(Database& db);

    // True when the rests may be wrong: something that does not keep them wrote to the file
    // since the last recomputation, or the file has no watch.
    static bool restsMayBeWrong(Database& db);

    // Called inside the transaction of a full recomputation: the rests are right again.
    static void markRecomputed(Database& db);
};

}  // namespace quorint
