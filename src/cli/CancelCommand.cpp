/*
 * Cancels or restores one stored document or one collection from the command line, reusing
 * CancelRestoreModel's handlers so the writes and the confirmation question match the interactive
 * path. Each method looks the row up and refuses a missing row or one already in the requested
 * state. It then calls the handler and, on success, prints a tab-separated line ending in the new
 * state. Refusals go to err_ with CliApplication::kRefused; success returns kDone.
 */
#include "cli/CancelCommand.h"

#include <cstdint>
#include <string>

#include "cli/CliApplication.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/collections/CollectionStore.h"
#include "core/documents/DocumentStore.h"

namespace quorint {

namespace {

// The word for a state, used both in the already-in-that-state refusal and in the success line.
const char* stateWord(bool cancelled) { return cancelled ? "anulat" : "activ"; }

}  // namespace

CancelCommand::CancelCommand(Database& db, Prompter& prompter, std::ostream& out, std::ostream& err)
    : db_(db), prompter_(prompter), out_(out), err_(err) {}

int CancelCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return CliApplication::kRefused;
}

int CancelCommand::document(const std::string& type, const std::string& series,
                            const std::string& number, bool cancel) {
    const auto stored = DocumentStore(db_).document(DocumentStore::Key{type, series, number});
    if (!stored) {
        return refused("nu exista documentul " + type + " " + series + number);
    }
    // A stored document whose cancel flag is unset counts as active.
    const bool cancelled = stored->row.Anulat.value_or(false);
    // The same handler is called for both cancel and restore, so it switches the current state.
    // Asking for the state the row already has must therefore be refused here, or the call would
    // flip the row the wrong way.
    if (cancelled == cancel) {
        return refused("documentul " + type + " " + series + number + " este deja " +
                       stateWord(cancelled));
    }
    // A false result is reported as a missing confirmation, since the prompter answers the model's
    // question from --yes.
    if (!CancelRestoreModel(db_, prompter_).cmdAnulare_Click(stored->ID)) {
        return refused("documentul nu a fost modificat; confirmati cu --yes");
    }
    // The success line gives type, series, number and the state just requested, tab separated.
    out_ << type << '\t' << series << '\t' << number << '\t' << stateWord(cancel) << '\n';
    return CliApplication::kDone;
}

int CancelCommand::collection(const std::string& series, const std::string& number, bool cancel) {
    CollectionStore store(db_);
    const auto id = store.findId(series, number);
    if (!id) return refused("nu exista incasarea " + series + number);
    // A collection header's cancel flag is a plain bool, unlike the document's optional one, so it
    // is compared directly.
    if (store.header(*id)->Anulat == cancel) {
        return refused("incasarea " + series + number + " este deja " + stateWord(cancel));
    }
    if (!CancelRestoreModel(db_, prompter_).cmdAnulare_2_Click(*id)) {
        return refused("incasarea nu a fost modificata; confirmati cu --yes");
    }
    // The collection's success line omits the type and prints series, number and the new state.
    out_ << series << '\t' << number << '\t' << stateWord(cancel) << '\n';
    return CliApplication::kDone;
}

std::vector<CommandDeclaration> CancelCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"document", "cancel|restore"},
                          "anuleaza documentul ca fereastra de rapoarte, sau il reface; restul "
                          "de plata si incasarile lui raman");
    commands.back().onCompany().documentKey().yes("confirma");
    commands.emplace_back(std::vector<std::string>{"collection", "cancel|restore"},
                          "anuleaza incasarea cu sumele ei (resturile de plata ale facturilor "
                          "cresc la loc), sau o reface");
    commands.back()
        .onCompany()
        .required("--series", "SERIE", "seria (goala pentru alt fel decat Chitanta)")
        .required("--number", "NR", "numarul")
        .yes("confirma");
    return commands;
}

}  // namespace quorint
