/*
 * Keeps the account in a single row of qxSpvCont. load reads the row with the lowest ID, and both
 * save methods first make sure a row exists and then update it, so the application fields and the
 * tokens can be written in either order without overwriting each other.
 */
#include "core/efactura/spv/SpvAccountStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

SpvAccountStore::SpvAccountStore(Database& db) : db_(db) {}

SpvAccountStore::Account SpvAccountStore::load() {
    auto query = db_.prepare(
        "SELECT ClientId, ClientSecret, RedirectUri, AccessToken, RefreshToken, ExpiraLa "
        "FROM qxSpvCont ORDER BY ID LIMIT 1");
    // With no row the default Account is returned: empty texts and ExpiraLa 0.
    if (!query.step()) return {};
    return {query.text(0), query.text(1), query.text(2),
            query.text(3), query.text(4), query.integer(5)};
}

void SpvAccountStore::ensureRow() {
    // Inserts only when the table is empty, so repeated calls never add a second row.
    db_.execute(
        "INSERT INTO qxSpvCont (ClientId) SELECT '' WHERE NOT EXISTS (SELECT 1 FROM "
        "qxSpvCont)");
}

void SpvAccountStore::saveApplication(const std::string& clientId, const std::string& clientSecret,
                                      const std::string& redirectUri) {
    ensureRow();
    // The UPDATE has no WHERE and writes every row; after ensureRow there is at least one.
    db_.execute("UPDATE qxSpvCont SET ClientId = ?, ClientSecret = ?, RedirectUri = ?", clientId,
                clientSecret, redirectUri);
}

void SpvAccountStore::saveTokens(const std::string& accessToken, const std::string& refreshToken,
                                 std::int64_t expiresAt) {
    ensureRow();
    db_.execute("UPDATE qxSpvCont SET AccessToken = ?, RefreshToken = ?, ExpiraLa = ?", accessToken,
                refreshToken, expiresAt);
}

}  // namespace quorint
