#include "cli/CliApplication.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include "cli/BackupCommand.h"
#include "cli/CancelCommand.h"
#include "cli/ChartCommand.h"
#include "cli/CliPrompter.h"
#include "cli/CollectionCommand.h"
#include "cli/ConfigCommand.h"
#include "cli/DocumentCommand.h"
#include "cli/EfacturaCommand.h"
#include "cli/JournalCommand.h"
#include "cli/JsonFields.h"
#include "cli/MailCommand.h"
#include "cli/MailDocumentCommand.h"
#include "cli/NomenclatorCommand.h"
#include "cli/RatesCommand.h"
#include "cli/ReminderCommand.h"
#include "cli/SpvCommand.h"
#include "cli/StatementCommand.h"
#include "cli/UpdateCommand.h"
#include "core/configuration/password/CompanyPasswordModel.h"
#include "core/efactura/spv/SpvService.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/registry/CompanyCreateModel.h"
#include "core/foundation/registry/CompanyRow.h"
#include "core/foundation/registry/CurrentCompany.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/startup/StartUp.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/HttpClient.h"
#include "core/platform/ShareFolder.h"
#include "core/platform/SystemClock.h"
#include "core/update/ProgramVersion.h"

namespace quorint {

namespace {

// The nouns of the configuration window's commands.
bool isConfiguration(const std::string& noun) {
    return noun == "series" || noun == "vat" || noun == "supplier" || noun == "settings";
}

bool isCommand(const std::vector<std::string>& words, std::initializer_list<const char*> expected) {
    if (words.size() != expected.size()) return false;
    auto word = words.begin();
    for (const char* e : expected) {
        if (*word++ != e) return false;
    }
    return true;
}

}  // namespace

CliApplication::CliApplication(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

std::string CliApplication::usage() {
    return "Usage:\n"
           "  quorint-cli [--home DIR] companies\n"
           "  quorint-cli [--home DIR] company create --name NAME --cui CUI\n"
           "  quorint-cli [--home DIR] company delete --cui CUI --yes\n"
           "  quorint-cli [--home DIR] --company CUI|Demo [--password-stdin] company password set\n"
           "  quorint-cli [--home DIR] --company CUI|Demo [--password-stdin] company password\n"
           "                                       remove --yes\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document create [--yes] [FILE|-]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document storno --series S --number N\n"
           "                                                [--yes]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document invoice --from Proforma|Aviz\n"
           "                                       --series S --number N [--rate R] [--yes]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document modify --type T --series S\n"
           "                                                --number N [--yes] [FILE|-]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document show --type T --series S\n"
           "                                                --number N [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document next-number --type T\n"
           "                                                [--series S]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document pdf --type T --series S\n"
           "                                                --number N [--out FILE]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document pdf --all [--type T]\n"
           "                                                --out-dir DIR\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document efactura --type T --series S\n"
           "                                                --number N [--out FILE]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo efactura app|auth|token set\n"
           "  quorint-cli [--home DIR] --company CUI|Demo efactura send --type T --series S\n"
           "                                                --number N [--yes]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo efactura send --all-unsent [--yes]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo efactura status [--type T --series S\n"
           "                                                --number N]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo efactura inbox [--days N] [--json]\n"
           "                                                [--download DIR]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document cancel|restore --type T\n"
           "                                                --series S --number N --yes\n"
           "  quorint-cli [--home DIR] --company CUI|Demo document mail --type T --series S\n"
           "                          --number N [--to ADDR] [--message FILE] [--yes]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo collection create [--yes] [FILE|-]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo collection list [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo collection pdf --series S --number N\n"
           "                                                [--out FILE]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo collection cancel|restore\n"
           "                                                --series S --number N --yes\n"
           "  quorint-cli [--home DIR] --company CUI|Demo collection mail --series S --number N\n"
           "                          [--to ADDR] [--message FILE] [--yes]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo series list [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo series add --type T --series S\n"
           "                                                --first N\n"
           "  quorint-cli [--home DIR] --company CUI|Demo series delete --type T --series S\n"
           "                                                --yes\n"
           "  quorint-cli [--home DIR] --company CUI|Demo vat list [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo supplier show [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo supplier set COLUMN=VALUE...\n"
           "  quorint-cli [--home DIR] --company CUI|Demo settings show [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo settings set NAME=VALUE...\n"
           "  quorint-cli [--home DIR] --company CUI|Demo clients list [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo products list [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo clients|products import FILE\n"
           "      [--map FIELD=COLUMN]... [--encoding E] [--separator S] [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo recurring list [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo recurring add [--from-type T]\n"
           "      --series S --number N --day D [--every M] [--start DATE] [--end DATE]\n"
           "      [--in-series S] [--mail]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo recurring remove --id ID --yes\n"
           "  quorint-cli [--home DIR] --company CUI|Demo recurring run [--yes]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo list documents|collections [--type T]\n"
           "      [--currency C] [--state S] [--paid P] [--from DATE --to DATE [--due]]\n"
           "      [--search TEXT] [--sort COLUMN[:desc]] [--csv [FILE] | --json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo journal sales --from DATE --to DATE\n"
           "                          [--csv [FILE] | --json | --pdf FILE]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo statement --client NAME|CUI\n"
           "              [--from DATE --to DATE] [--csv [FILE] | --json | --pdf FILE]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo ageing [--csv [FILE] | --json |\n"
           "                                                --pdf FILE]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo reminder send --client NAME|CUI\n"
           "                          [--to ADDR] [--message FILE] [--yes]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo reminder send --all-overdue\n"
           "                          [--message FILE] [--yes]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo mail account show [--json]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo mail account set\n"
           "              --kind Quorint|SMTP|Gmail COLUMN=VALUE...\n"
           "  quorint-cli [--home DIR] --company CUI|Demo mail test [--yes]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo backup now [--to DIR]\n"
           "  quorint-cli [--home DIR] --company CUI|Demo backup email\n"
           "  quorint-cli [--home DIR] --company CUI|Demo backup password set|remove\n"
           "  quorint-cli [--home DIR] update check [--json]\n"
           "  quorint-cli [--home DIR] update install\n"
           "  quorint-cli [--home DIR] --company CUI|Demo chart [--currency RON|EUR|USD]\n"
           "                                                [--json]\n"
           "  quorint-cli [--home DIR] rates [--day azi|ieri] [--percent P]\n"
           "  quorint-cli words AMOUNT [--currency RON|EUR|USD]\n"
           "  quorint-cli [--home DIR] anaf CUI [--json]\n"
           "  quorint-cli --help|--version\n"
           "\n"
           "companies        one line per company: number, name and fiscal code, tab separated;\n"
           "                 the demonstration company comes first, without a number\n"
           "company create   creates the company's settings file and database\n"
           "company delete   moves the company's files aside in db/ (nothing is erased);\n"
           "                 --yes answers Yes to both confirmation questions\n"
           "company password set\n"
           "                 encrypts the company's database again with a password of its own,\n"
           "                 read as the next line of standard input; without it the company\n"
           "                 no longer opens. remove: back to the program's key (--yes)\n"
           "document create  registers the document described by one JSON object read from\n"
           "                 FILE (standard input when absent or -) as the editor does, each\n"
           "                 line through the entry row; --yes answers Yes to the confirmation.\n"
           "                 Keys: TipDocument (Factura, Proforma, Aviz), SerieDocument,\n"
           "                 DataDocument and ScadentaDocument (YYYY-MM-DD), NrZileScadenta,\n"
           "                 the Client..., Emitent... and Delegat... columns, Tara (the\n"
           "                 client's country, ISO 3166-1: RO, DE), PersoanaFizica (true for\n"
           "                 a person), Observatii, AvizNr,\n"
           "                 and lines: objects with ProdusDenumire, ProdusUM, ProdusCantitate,\n"
           "                 ProdusPretUnitar, ProdusCotaTVA (\"19% - Normala\") and\n"
           "                 ProdusPretUnitarIncExcTVA (\"da\"/\"nu\"). Moneda (RON, EUR, USD) "
           "and\n"
           "                 CursValutar (fetched as the editor does when absent);\n"
           "                 FacturaCuTvaLaIncasare, FTLIcheckDataAvans, FTLIcheckDataLivrare\n"
           "                 (true/false), FTLIDataAvans, FTLIDataLivrare, FTLICotaTVA (\"19%\"),\n"
           "                 FTLIAvansBazaIncasat, FTLIAvansTvaIncasat; Discount on a line or on\n"
           "                 the document: {\"Procent\": \"10\"} or {\"Valoare\": \"30\"}, with "
           "an\n"
           "                 optional ProdusCotaTVA. Quantities, prices, percentages, rates and\n"
           "                 advance values are plain numbers with \".\" (texts or JSON numbers,\n"
           "                 taken as written; quantity and price at most 15 characters).\n"
           "                 Prints type, series and number, tab separated\n"
           "document storno  reverses invoice S N in the active invoice series, at the invoice's\n"
           "                 own rate; --yes answers the questions (collections, confirmation)\n"
           "document invoice makes an invoice from proforma or delivery note S N, at the\n"
           "                 source's rate unless --rate R gives another (EUR and USD only)\n"
           "document modify  opens document T S N again, applies FILE's JSON (as for create,\n"
           "                 without TipDocument and SerieDocument; NumarDocument moves it,\n"
           "                 lines replace all of its lines, CursValutar alone changes the rate\n"
           "                 of a document in EUR or USD) and saves it. Each prints the stored\n"
           "                 type, series and number\n"
           "document show    the stored document and its lines, one column a line (name, tab,\n"
           "                 value); --json prints an object keyed by column, lines under "
           "\"lines\"\n"
           "document next-number\n"
           "                 the number the editor proposes for the type's active series, or\n"
           "                 for --series\n"
           "document pdf     writes the document's PDF as the program prints it, to FILE, else\n"
           "                 to the folder temp/ of the home folder (emptied first) under the\n"
           "                 company's file name, and prints its path; --all writes every\n"
           "                 document (of type T) into DIR, one path a line, with progress on\n"
           "                 stderr\n"
           "document efactura\n"
           "                 writes the invoice as the UBL XML of e-Factura to FILE, else to\n"
           "                 e-Factura_<series><number>.xml in the current folder, and prints\n"
           "                 its path; exit 1 lists everything the document lacks\n"
           "document cancel  cancels the document as the reports window does (restore brings it\n"
           "                 back); its rest to pay and collections stay; --yes confirms\n"
           "document mail    e-mails the document's PDF as the reports window does: subject type,\n"
           "                 series and number, to the client's address (--to another), the\n"
           "                 default message (--message FILE another, kept as the next\n"
           "                 default), over the active mail account. Prints subject, recipient\n"
           "                 and attachment; only --yes sends\n"
           "collection create  registers the collection described by one JSON object (FILE,\n"
           "                 standard input when absent or -) as the collection windows do.\n"
           "                 Keys: TipIncasare (Chitanta, the default, Ordin de Plata, ...),\n"
           "                 SerieChitanta (else the series marked activ), NumarDocument (for\n"
           "                 kinds other than Chitanta), DataIncasare (YYYY-MM-DD), Moneda\n"
           "                 (RON, EUR, USD), CursValutar, ClientNume and the other Client...\n"
           "                 columns, and invoices: objects with SerieDocument, NumarDocument\n"
           "                 and Suma. Without invoices it is a receipt without invoice:\n"
           "                 ValoareIncasare the amount, Date_Factura what it is for. Prints\n"
           "                 kind, series and number, tab separated\n"
           "collection list  every collection, newest first: ID, kind, series, number, date,\n"
           "                 client, amount, currency, invoices paid, \"anulat\"; --json an array\n"
           "collection pdf   writes the receipt's PDF as the program prints it, to FILE, else\n"
           "                 to temp/ of the home folder, and prints its path\n"
           "collection cancel  cancels the collection of series S (empty for a kind other\n"
           "                 than Chitanta) and number N with its shares, giving their amounts\n"
           "                 back to the invoices' rest to pay; restore takes them again\n"
           "collection mail  the same for a receipt, to the address of the newest client whose\n"
           "                 name begins with the receipt's client name\n"
           "series list      type, series, first number, current number and the \"activ\"\n"
           "                 mark of every series, tab separated\n"
           "series add       adds a series of type T (Factura, Chitanta, Proforma, Aviz) as\n"
           "                 the configuration window does; prints the series as stored\n"
           "series delete    deletes a series no document uses; --yes confirms\n"
           "vat list         the VAT rates the configuration window lists: name, rate and\n"
           "                 \"x\" for a built-in rate\n"
           "supplier show    the company's own data, one column a line (FurnizorPlatitorTVA\n"
           "                 and FurnizorTvaLaIncasare as Da / Nu)\n"
           "supplier set     changes columns and saves as \"Salvare\" does; the fiscal code\n"
           "                 may only gain or lose an RO prefix and blanks\n"
           "settings show    the program settings: decimals, exchange-rate option (-1 today,\n"
           "                 0 yesterday), percentage, colours, backups, SaveFirst, the file\n"
           "                 name parts CheckStringCombo1..3 and the colour scheme Color\n"
           "settings set     changes them: yes/no values as -1 / 0, SaveFirst as 1 / 0, Color\n"
           "                 as Grafic, Mocha, Black or White\n"
           "clients list     the client nomenclator as its window lists it, one client a line:\n"
           "                 the window's cells (ID, Nr.crt, name ... observations, shown on\n"
           "                 documents) tab separated; --json prints an array of objects keyed\n"
           "                 by column\n"
           "products list    the product nomenclator likewise (ID, Nr.crt, name, UM, currency,\n"
           "                 price, da/nu for a price with VAT, rate, an empty cell)\n"
           "clients import   adds the clients of the CSV file FILE as the import window does:\n"
           "                 encoding (utf-8, windows-1250, windows-1252) and separator (\";\",\n"
           "                 \",\", tab) detected unless --encoding and --separator say; each\n"
           "                 field filled from the column whose header names it unless\n"
           "                 --map FIELD=COLUMN says (FIELD a column of tblDateClienti, Tara or\n"
           "                 PersoanaFizica; COLUMN a header or a column number; empty for\n"
           "                 none). Every row is checked first (fiscal codes by their check\n"
           "                 digit, country codes, da/nu); one fault refuses the whole file,\n"
           "                 each named by row and column. Clients whose fiscal code or name\n"
           "                 is already there, or on an earlier row, are left out: prints the\n"
           "                 number added and a line per row left out; --json an object\n"
           "products import  the same for products (DenumireProdus, UM, PretUnitar,\n"
           "                 PretUnitarIncExcTVA, CotaTVA, Moneda): prices plain numbers\n"
           "                 (12.50), the rate one of the company's (\"19\", \"19%\" or the\n"
           "                 whole item), currency RON, EUR or USD; a product is left out when\n"
           "                 one of its name is there in its currency\n"
           "recurring list   the recurring invoices: ID, Nr., client, series, currency, day of\n"
           "                 the month, interval in months, first and last day, the last date\n"
           "                 issued, the next one and da/nu for mailed on issue; --json prints\n"
           "                 an array of objects keyed by column, with their lines\n"
           "recurring add    makes a recurring invoice of invoice S N (type T, Factura by\n"
           "                 default): its client, lines, currency, observations and due days,\n"
           "                 issued on day D of the month (the last day of a shorter one) every\n"
           "                 M months (1 by default), from DATE (today by default) to DATE\n"
           "                 (YYYY-MM-DD), in series S (the invoice's by default), mailed to the\n"
           "                 client when issued with --mail; prints its ID\n"
           "recurring remove  deletes a recurring invoice; the invoices it issued stay\n"
           "recurring run    issues every recurring invoice due today, those missed since the\n"
           "                 last run included, each once, as the program does at its start:\n"
           "                 the question listing them is answered by --yes; each through the\n"
           "                 editor (number from its series, today's rate for EUR and USD), "
           "mailed\n"
           "                 when it asks. Prints type, series, number, the recurring invoice's\n"
           "                 ID, the date it fell due and da/nu for mailed, tab separated\n"
           "list documents   the reports window's documents list, filtered and sorted as there:\n"
           "                 a header line, a line per row (tab separated), the totals row\n"
           "                 last, or a totals row per currency when the list holds several;\n"
           "                 cancelled documents count in no total; --json prints {\"rows\":\n"
           "                 [...], \"total\": {...}, \"totals\": [...]} keyed by column header,\n"
           "                 \"totals\" a row per currency, \"total\" the one row of a list in\n"
           "                 one currency (null otherwise). --type Factura (every invoice\n"
           "                 type, the default), \"Factura storno\", \"Factura avans\",\n"
           "                 Proforma or Aviz; --currency RON|EUR|USD; --state\n"
           "                 toate|anulate|neanulate; --paid toate|achitate|rest; --from\n"
           "                 DATE --to DATE issued in the period, with --due due in it;\n"
           "                 --search TEXT over client name and series with number; --sort\n"
           "                 COLUMN[:desc] by a column header; --csv [FILE] the reports\n"
           "                 window's CSV export, to FILE or stdout\n"
           "list collections the collections list likewise; --type is the kind (Chitanta,\n"
           "                 CEC, ...), --search also finds the invoices paid; no --paid\n"
           "journal sales    the sales journal of the invoices issued from DATE to DATE\n"
           "                 (dd.MM.yyyy or yyyy-MM-dd), every kind, in date order: a header\n"
           "                 line, a line per invoice, the totals last; amounts in lei as the\n"
           "                 invoices print them, base and VAT per rate present, exempt,\n"
           "                 reverse-charge and non-taxable sales; cancelled ones at 0. --json\n"
           "                 prints {\"rows\": [...], \"total\": {...}} keyed by column header;\n"
           "                 --csv the window's export (to FILE or stdout); --pdf FILE the\n"
           "                 landscape PDF with page totals, its path printed\n"
           "statement        the statement of the client (its name, or its fiscal code with or\n"
           "                 without RO): per currency the balance before --from, each invoice\n"
           "                 and collection not cancelled with the running balance, the\n"
           "                 closing balance, then the unpaid invoices with their days past\n"
           "                 due; all of its history without --from and --to. --json prints\n"
           "                 {\"client\", \"parts\": [...], \"openInvoices\": [...]}\n"
           "ageing           what every client owes by days past due (not due, 1-30, 31-60,\n"
           "                 61-90, over 90), a line per client and currency, the totals per\n"
           "                 currency last, and the day of its last payment reminder; --json\n"
           "                 prints {\"rows\": [...], \"totals\": [...]}\n"
           "reminder send    e-mails the client its statement as a PDF with the reminders'\n"
           "                 text (--message FILE another, kept as the next one) and keeps the\n"
           "                 day; prints subject, recipient and attachment, only --yes sends.\n"
           "                 --all-overdue: every client with invoices past due, those without\n"
           "                 an address named and passed over; --yes answers the question\n"
           "mail account show  the active mail account, a column of tblMailAcount a line;\n"
           "                 passwords show only as *** when set\n"
           "mail account set  writes columns of the account of --kind (ServerSMTP, Port,\n"
           "                 NumeUtilizator, Email, CheckAutentificare as -1 / 0, NumeCont,\n"
           "                 Parola, ParolaCont) and makes it the active one. A password is\n"
           "                 never written on the command line: Parola=- and ParolaCont=-\n"
           "                 read it from the standard input, a line each, and store it\n"
           "                 scrambled\n"
           "mail test        sends the configuration window's test message with the active\n"
           "                 account; --yes answers its question (store the account again)\n"
           "backup now       copies the company database as the exit-time backup does, into\n"
           "                 DIR or the configured BackupPath, as CUI_yyyy-mm-dd_hh-mm-ss.db;\n"
           "                 the last 7 copies stay; prints the copy's path\n"
           "backup password  set: the e-mailed archive is AES-256 encrypted with the password\n"
           "                 read as one line from standard input; remove: sent unencrypted\n"
           "backup email     the exit-time e-mail backup: writes Stashwell.ini and starts\n"
           "                 stashwell, which mails the database; prints its process id\n"
           "update check     asks the update site (UpdateUrl of config.ini) for a newer version:\n"
           "                 \"update\", tab, the version, or \"none\"; --json prints the offer\n"
           "update install   downloads and verifies the offered installer and starts up to run\n"
           "                 it once this program has ended\n"
           "chart            the dashboard's monthly turnover in one currency (RON by default):\n"
           "                 a header of the month names, then a row per year with the sums\n"
           "                 of the documents not cancelled, tab separated\n"
           "rates            the EUR and USD reference rates of today (azi, the default) or of\n"
           "                 the previous publishing day (ieri), raised by P percent, one a line:\n"
           "                 code, tab, rate with four decimals. The source is RatesSource and\n"
           "                 RatesUrl in section [Quorint] of the home's config.ini\n"
           "words            AMOUNT in words as receipts print it: in lei (RON, the default) or\n"
           "                 in EUR or USD. AMOUNT is digits, at most 12 before an optional\n"
           "                 \".\" and 2 after it (1.5 is 1 and 50 bani), without a sign\n"
           "anaf             the company of fiscal code CUI in the tax authority's register of\n"
           "                 VAT payers, one field a line (name, tab, value); --json prints an\n"
           "                 object. The service is AnafUrl in section [Quorint] of config.ini\n"
           "efactura app     reads from standard input, a line each, the client ID, client\n"
           "                 secret and redirect address of the application registered with\n"
           "                 ANAF for the e-Factura online system (SPV)\n"
           "efactura auth    prints the address where the browser authorises the application\n"
           "                 with the qualified certificate, then reads the address the browser\n"
           "                 ended on (or its code) from standard input and keeps the tokens\n"
           "efactura token set  reads an access token and, on a second line, a refresh token\n"
           "                 from standard input\n"
           "efactura send    exports the invoice and uploads it to SPV (SpvUrl and\n"
           "                 SpvEnvironment of config.ini), never twice: one already sent is\n"
           "                 refused, one whose answer was lost needs --yes; --all-unsent sends\n"
           "                 every invoice not cancelled and never sent\n"
           "efactura status  asks the state of the invoices in progress (or of that one); a\n"
           "                 decided one keeps the authority's archive: type, series, number,\n"
           "                 state (in prelucrare, ok, nok, necunoscut) and messages, tab "
           "separated\n"
           "efactura inbox   the invoices suppliers sent in the last N days (default 60), each\n"
           "                 downloaded once: message ID, date, supplier's code, details;\n"
           "                 --download DIR writes their archives\n"
           "--company CUI    the company by its fiscal code, or Demo\n"
           "--password-stdin\n"
           "                 the first line of standard input is the company's own password,\n"
           "                 for a company that has one; a wrong one is refused (exit 1)\n"
           "--home DIR       the home folder (default: $QUORINT_HOME, else\n"
           "                 $XDG_DATA_HOME/quorint, else ~/.local/share/quorint)\n"
           "\n"
           "Exit status: 0 done, 1 refused (the reason on stderr), 2 usage error.\n";
}

std::string CliApplication::parse(const std::vector<std::string>& args, Request& request) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.erase(eq);
            }
        }
        if (arg == "--help" || arg == "-h" || arg == "--yes" || arg == "--json" || arg == "--all" ||
            arg == "--version" || arg == "--all-unsent" || arg == "--password-stdin") {
            if (inlineValue) return "option " + arg + " takes no value";
            (arg == "--yes"              ? request.yes
             : arg == "--all-unsent"     ? request.allUnsent
             : arg == "--json"           ? request.json
             : arg == "--all"            ? request.all
             : arg == "--version"        ? request.version
             : arg == "--password-stdin" ? request.passwordStdin
                                         : request.help) = true;
            continue;
        }
        std::optional<std::string>* target = arg == "--home"      ? &request.home
                                             : arg == "--name"    ? &request.name
                                             : arg == "--cui"     ? &request.cui
                                             : arg == "--company" ? &request.company
                                             : arg == "--type"    ? &request.type
                                             : arg == "--series"  ? &request.series
                                             : arg == "--number"  ? &request.number
                                             : arg == "--first"   ? &request.first
                                             : arg == "--out"     ? &request.out
                                             : arg == "--out-dir" ? &request.outDir
                                                                  : nullptr;
        if (target == nullptr) {
            target = arg == "--day"        ? &request.day
                     : arg == "--percent"  ? &request.percent
                     : arg == "--currency" ? &request.currency
                     : arg == "--kind"     ? &request.kind
                     : arg == "--from"     ? &request.from
                     : arg == "--to"       ? &request.to
                     : arg == "--message"  ? &request.message
                     : arg == "--rate"     ? &request.rate
                     : arg == "--days"     ? &request.days
                     : arg == "--download" ? &request.download
                                           : nullptr;
        }
        if (target != nullptr) {
            if (target->has_value()) return "option " + arg + " given twice";
            if (inlineValue) {
                *target = *inlineValue;
            } else if (i + 1 < args.size()) {
                *target = args[++i];
            } else {
                return "option " + arg + " needs a value";
            }
            continue;
        }
        // A lone "-" names the standard input; "-12.50" is an amount.
        const bool negativeNumber =
            arg.size() > 1 && (std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.');
        if (arg.starts_with("-") && arg != "-" && !negativeNumber) return "unknown option " + arg;
        request.words.push_back(arg);
    }
    return request.help || request.version ? std::string() : checkCommand(request);
}

std::string CliApplication::checkSpv(const Request& request) {
    const auto& words = request.words;
    if (!request.company) return "efactura commands need --company";
    const bool typed = request.type || request.series || request.number;
    const bool complete = request.type && request.series && request.number;
    if (request.name || request.cui || request.first || request.out || request.outDir ||
        request.all || request.kind || request.day || request.percent || request.currency ||
        request.from || request.to || request.message || request.rate) {
        return "efactura commands take only --type, --series, --number, --all-unsent, --days, "
               "--json, --download and --yes";
    }
    const bool inboxOptions = request.json || request.days || request.download;
    if (isCommand(words, {"efactura", "app"}) || isCommand(words, {"efactura", "auth"}) ||
        isCommand(words, {"efactura", "token", "set"})) {
        if (typed || inboxOptions || request.allUnsent || request.yes) {
            return "efactura app, auth and token set read standard input and take no options";
        }
        return {};
    }
    if (isCommand(words, {"efactura", "send"})) {
        if (request.allUnsent == typed || (typed && !complete)) {
            return "efactura send needs --type, --series and --number, or --all-unsent";
        }
        if (inboxOptions) return "efactura send takes no --json, --days or --download";
        return {};
    }
    if (isCommand(words, {"efactura", "status"})) {
        if (typed && !complete)
            return "efactura status takes --type, --series and --number together";
        if (inboxOptions || request.allUnsent || request.yes) {
            return "efactura status takes only --type, --series and --number";
        }
        return {};
    }
    if (isCommand(words, {"efactura", "inbox"})) {
        if (typed || request.allUnsent || request.yes) {
            return "efactura inbox takes only --days, --json and --download";
        }
        if (request.days) {
            const std::string& days = *request.days;
            const bool digits = !days.empty() && days.size() <= 2 &&
                                days.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoi(days) < 1 || std::stoi(days) > 60) {
                return "--days is a number of days from 1 to 60, not \"" + days + "\"";
            }
        }
        return {};
    }
    return "efactura takes app, auth, token set, send, status or inbox";
}

std::string CliApplication::checkReport(const Request& request) {
    const auto& words = request.words;
    const ReportOptions& report = request.report;
    const std::string noun = words.front();
    if (!request.company) return "comanda " + noun + " cere --company";
    if (request.name || request.cui || request.type || request.series || request.number ||
        request.first || request.out || request.outDir || request.all || request.kind ||
        request.day || request.percent || request.currency || request.rate) {
        return "comanda " + noun +
               " nu primeste --name, --cui, --type, --series, --number, "
               "--first, --out, --out-dir, --all, --kind, --day, --percent, --currency sau --rate";
    }
    const int outputs = (request.json ? 1 : 0) + (report.csv ? 1 : 0) + (report.pdf ? 1 : 0);
    if (outputs > 1) return "--json, --csv si --pdf se dau cate unul";
    const auto period = [&request](bool needed) -> std::string {
        if (request.from.has_value() != request.to.has_value()) {
            return "--from si --to se dau impreuna";
        }
        if (!request.from) return needed ? "perioada se da cu --from DATA --to DATA" : "";
        const std::string from = ReportOptions::isoDay(*request.from);
        const std::string to = ReportOptions::isoDay(*request.to);
        if (from.empty() || to.empty()) {
            return "--from si --to sunt date, zz.ll.aaaa sau aaaa-ll-zz";
        }
        if (from > to) return "perioada se termina inainte sa inceapa";
        return "";
    };
    if (noun == "reminder") {
        if (!isCommand(words, {"reminder", "send"})) return "reminder este urmat de send";
        if (report.client.has_value() == report.allOverdue) {
            return "reminder send cere --client NUME|CUI sau --all-overdue";
        }
        if (request.to && report.allOverdue) return "--to merge doar cu --client";
        if (outputs > 0 || request.from) {
            return "reminder send nu primeste --json, --csv, --pdf sau --from";
        }
        return {};
    }
    if (report.allOverdue) return "--all-overdue tine de reminder send";
    if (request.yes || request.message)
        return "comanda " + noun + " nu primeste --yes sau --message";
    if (noun == "journal") {
        if (!isCommand(words, {"journal", "sales"})) return "journal este urmat de sales";
        if (report.client) return "journal sales nu primeste --client";
        return period(true);
    }
    if (noun == "statement") {
        if (words.size() != 1) return "statement nu primeste alte cuvinte";
        if (!report.client) return "statement cere --client NUME|CUI";
        return period(false);
    }
    if (words.size() != 1) return "ageing nu primeste alte cuvinte";
    if (report.client || request.from || request.to) {
        return "ageing nu primeste --client, --from sau --to";
    }
    return {};
}

std::string CliApplication::checkCommand(const Request& request) {
    const auto& words = request.words;
    if (words.empty()) return "no command given";
    if ((request.days || request.download || request.allUnsent) && words.front() != "efactura") {
        return "--days, --download and --all-unsent belong to efactura commands";
    }
    if (request.passwordStdin && !request.company) {
        return "--password-stdin belongs to the commands on a company (--company)";
    }
    // Numbers are taken whole or not at all: "1,5" would otherwise count as 1.
    for (const auto& [option, value] :
         {std::pair{"--rate", &request.rate}, std::pair{"--percent", &request.percent}}) {
        if (*value) {
            if (std::string problem = JsonFields::numberProblem(option, **value);
                !problem.empty()) {
                return problem;
            }
        }
    }
    if (request.rate && !isCommand(words, {"document", "invoice"})) {
        return "--rate belongs to document invoice";
    }
    if (words.front() == "anaf") {
        return EfacturaCommand::checkAnaf(
            words, request.company || request.name || request.cui || request.type ||
                       request.series || request.number || request.out || request.yes ||
                       request.day || request.percent || request.currency || request.kind ||
                       request.to);
    }
    const bool documentOptions = request.company || request.type || request.series ||
                                 request.number || request.json || request.first || request.out ||
                                 request.outDir || request.all;
    if (const std::string& noun = words.front(); isConfiguration(noun)) {
        if (!request.company) return noun + " commands need --company";
        if (request.name || request.cui || request.number) {
            return noun + " commands take no --name, --cui or --number";
        }
        const bool typed = request.type || request.series || request.first;
        const std::string listing = noun == "series" || noun == "vat" ? "list" : "show";
        if (words.size() == 2 && words[1] == listing) {
            if (typed || request.yes) return noun + " " + listing + " takes only --json";
            return {};
        }
        if (isCommand(words, {"series", "add"})) {
            if (!request.type || !request.series || !request.first) {
                return "series add needs --type, --series and --first";
            }
            if (request.yes || request.json) return "series add takes no --yes or --json";
            return {};
        }
        if (isCommand(words, {"series", "delete"})) {
            if (!request.type || !request.series) return "series delete needs --type and --series";
            if (!request.yes) return "series delete needs --yes to confirm";
            if (request.first || request.json) return "series delete takes no --first or --json";
            return {};
        }
        if (words.size() >= 2 && words[1] == "set" && !typed && !request.json) {
            const std::vector<std::string> assignments(words.begin() + 2, words.end());
            if (noun == "supplier") {
                return ConfigCommand::checkSupplierAssignments(assignments);
            }
            if (noun == "settings") {
                if (request.yes) return "settings set takes no --yes";
                return ConfigCommand::checkSettingsAssignments(assignments);
            }
        }
    } else if (words.front() == "document") {
        if (request.first) return "document commands take no --first";
        if (!request.company) return "document commands need --company";
        if (request.name || request.cui) return "document commands take no --name or --cui";
        if (isCommand(words, {"document", "pdf"})) return checkPdf(request);
        if (isCommand(words, {"document", "mail"})) {
            if (!request.type || !request.series || !request.number) {
                return "document mail needs --type, --series and --number";
            }
            if (request.json || request.out || request.outDir || request.all) {
                return "document mail takes no --json, --out, --out-dir or --all";
            }
            return {};
        }
        if (request.message) return "--message belongs to document mail and collection mail";
        if (isCommand(words, {"document", "efactura"})) {
            return EfacturaCommand::checkExport(request.type && request.series && request.number,
                                                request.json, request.yes, request.all,
                                                request.outDir.has_value());
        }
        if (const std::string derived = checkDerived(request); derived != "-") return derived;
        if (request.out || request.outDir || request.all) {
            return "--out, --out-dir and --all belong to document pdf";
        }
        if (words.size() >= 2 && words[1] == "create" && words.size() <= 3) {
            if (request.type || request.series || request.number || request.json) {
                return "document create takes its document from JSON, not options";
            }
            return {};
        }
        if (isCommand(words, {"document", "show"})) {
            if (!request.type || !request.series || !request.number) {
                return "document show needs --type, --series and --number";
            }
            if (request.yes) return "document show takes no --yes";
            return {};
        }
        if (isCommand(words, {"document", "cancel"}) || isCommand(words, {"document", "restore"})) {
            if (!request.type || !request.series || !request.number) {
                return "document " + words[1] + " needs --type, --series and --number";
            }
            if (request.json) return "document " + words[1] + " takes no --json";
            return {};
        }
        if (isCommand(words, {"document", "next-number"})) {
            if (!request.type) return "document next-number needs --type";
            if (request.number || request.json || request.yes) {
                return "document next-number takes only --type and --series";
            }
            return {};
        }
    } else if (words.front() == "collection") {
        if (!request.company) return "collection commands need --company";
        if (request.name || request.cui || request.first || request.type || request.all ||
            request.outDir) {
            return "collection commands take no --name, --cui, --first, --type, --all or "
                   "--out-dir";
        }
        if (isCommand(words, {"collection", "mail"})) {
            if (!request.series || !request.number) {
                return "collection mail needs --series and --number";
            }
            if (request.json || request.out) return "collection mail takes no --json or --out";
            return {};
        }
        if (request.message) return "--message belongs to document mail and collection mail";
        if (isCommand(words, {"collection", "cancel"}) ||
            isCommand(words, {"collection", "restore"})) {
            if (!request.series || !request.number) {
                return "collection " + words[1] + " needs --series and --number";
            }
            if (request.json || request.out) return "collection " + words[1] + " takes no --json";
            return {};
        }
        if (words.size() >= 2 && words[1] == "create" && words.size() <= 3) {
            if (request.series || request.number || request.json || request.out) {
                return "collection create takes its collection from JSON, not options";
            }
            return {};
        }
        if (isCommand(words, {"collection", "list"})) {
            if (request.series || request.number || request.yes || request.out) {
                return "collection list takes only --json";
            }
            return {};
        }
        if (isCommand(words, {"collection", "pdf"})) {
            if (!request.series || !request.number)
                return "collection pdf needs --series and --number";
            if (request.json || request.yes) return "collection pdf takes no --json or --yes";
            return {};
        }
    } else if (words.size() >= 2 && (words[0] == "clients" || words[0] == "products") &&
               words[1] == "import") {
        if (!request.company) return "nomenclator imports need --company";
        if (words.size() != 3) return words[0] + " import needs one FILE";
        if (request.name || request.cui || request.type || request.series || request.number ||
            request.yes || request.first || request.out || request.outDir || request.all) {
            return words[0] +
                   " import takes only --company, --map, --encoding, --separator and --json";
        }
        return {};
    } else if (isCommand(words, {"clients", "list"}) || isCommand(words, {"products", "list"})) {
        if (!request.company) return "nomenclator lists need --company";
        if (request.name || request.cui || request.type || request.series || request.number ||
            request.yes || request.first) {
            return "nomenclator lists take only --company and --json";
        }
        return {};
    } else if (words.front() == "recurring") {
        if (!request.company) return "recurring commands need --company";
        if (request.name || request.cui || request.type || request.first || request.out ||
            request.outDir || request.all || request.kind || request.message || request.to) {
            return "recurring commands take no --name, --cui, --type, --first, --out, --out-dir, "
                   "--all, --kind, --message or --to";
        }
        return RecurringCommand::check(words, request.recurring, request.series.has_value(),
                                       request.number.has_value(), request.yes, request.json);
    } else if (words.front() == "list") {
        if (!request.company) return "list commands need --company";
        if (request.name || request.cui || request.series || request.number || request.first ||
            request.yes || request.out || request.outDir || request.all || request.kind) {
            return "list commands take only --company, --json and the list options";
        }
        return ListCommand::check(words);
    } else if (words.front() == "mail") {
        if (!request.company) return "mail commands need --company";
        if (request.name || request.cui || request.type || request.series || request.number ||
            request.first) {
            return "mail commands take only --company, --kind, --json and --yes";
        }
        return MailCommand::check(words, request.kind.has_value(), request.json, request.yes);
    } else if (words.front() == "efactura") {
        return checkSpv(request);
    } else if (ReportOptions::isReportNoun(words.front())) {
        return checkReport(request);
    } else if (words.front() == "backup") {
        if (!request.company) return "backup commands need --company";
        const bool password = words.size() == 3 && words[1] == "password" &&
                              (words[2] == "set" || words[2] == "remove");
        if (!password && (words.size() != 2 || (words[1] != "now" && words[1] != "email"))) {
            return "backup takes now, email, or password set|remove";
        }
        if (request.to && words[1] != "now") return "--to belongs to backup now";
        if (request.name || request.cui || request.type || request.series || request.number ||
            request.first || request.json || request.yes) {
            return "backup commands take only --company and --to";
        }
        return {};
    } else if (words.front() == "update") {
        if (words.size() != 2 || (words[1] != "check" && words[1] != "install")) {
            return "update takes check or install";
        }
        const bool otherOptions = request.company || request.type || request.series ||
                                  request.number || request.first || request.out ||
                                  request.outDir || request.all || request.name || request.cui ||
                                  request.yes || request.to || request.kind;
        if (otherOptions || (request.json && words[1] != "check")) {
            return "update check takes only --json, update install nothing";
        }
        return {};
    } else if (words.front() == "chart") {
        if (!request.company) return "chart needs --company";
        if (words.size() != 1 || request.name || request.cui || request.type || request.series ||
            request.number || request.yes || request.first || request.out || request.outDir ||
            request.all || request.kind || request.day || request.percent) {
            return "chart takes only --company, --currency and --json";
        }
        if (request.currency && *request.currency != "RON" && *request.currency != "EUR" &&
            *request.currency != "USD") {
            return "--currency is RON, EUR or USD";
        }
        return {};
    } else if (isCommand(words, {"company", "password", "set"}) ||
               isCommand(words, {"company", "password", "remove"})) {
        if (!request.company) return "company password needs --company";
        if (request.name || request.cui || request.type || request.series || request.number ||
            request.json || request.first || request.out || request.outDir || request.all ||
            request.kind || request.to || request.message) {
            return "company password takes only --company, --password-stdin and --yes";
        }
        if (words[2] == "remove" && !request.yes) {
            return "company password remove needs --yes to confirm";
        }
        if (words[2] == "set" && request.yes) return "company password set takes no --yes";
        return {};
    } else if (documentOptions) {
        return "--company, --type, --series, --number, --first, --json, --out, --out-dir and --all "
               "belong to company commands";
    }
    if (request.kind) return "--kind belongs to mail account set";
    if (request.message) return "--message belongs to document mail and collection mail";
    if (request.to) return "--to belongs to backup now";
    const bool rateOptions = request.day || request.percent || request.currency;
    if (words.front() == "rates" || words.front() == "words") {
        if (request.company || request.name || request.cui || request.yes) {
            return words.front() + " takes no --company, --name, --cui or --yes";
        }
        if (words.front() == "words") {
            if (words.size() != 2) return "words needs one AMOUNT";
            if (request.day || request.percent) return "words takes only --currency";
            if (request.currency && *request.currency != "RON" && *request.currency != "EUR" &&
                *request.currency != "USD") {
                return "--currency is RON, EUR or USD";
            }
            return {};
        }
        if (words.size() != 1) return "rates takes no arguments";
        if (request.currency) return "rates takes no --currency";
        if (request.day && *request.day != "azi" && *request.day != "ieri") {
            return "--day is azi or ieri";
        }
        return {};
    }
    if (rateOptions) return "--day, --percent and --currency belong to rates and words";
    if (isCommand(words, {"companies"})) {
        if (request.name || request.cui || request.yes) {
            return "companies takes no --name, --cui or --yes";
        }
        return {};
    }
    if (isCommand(words, {"company", "create"})) {
        if (!request.name || !request.cui) return "company create needs --name and --cui";
        if (request.yes) return "company create takes no --yes";
        return {};
    }
    if (isCommand(words, {"company", "delete"})) {
        if (!request.cui) return "company delete needs --cui";
        if (request.name) return "company delete takes no --name";
        return {};
    }
    std::string command;
    for (const auto& word : words) command += (command.empty() ? "" : " ") + word;
    return "unknown command \"" + command + "\"";
}

std::string CliApplication::checkPdf(const Request& request) {
    if (request.json || request.yes) return "document pdf takes no --json or --yes";
    if (request.all) {
        if (!request.outDir) return "document pdf --all needs --out-dir";
        if (request.series || request.number || request.out) {
            return "document pdf --all takes only --type and --out-dir";
        }
        return {};
    }
    if (!request.type || !request.series || !request.number) {
        return "document pdf needs --type, --series and --number, or --all";
    }
    if (request.outDir) return "--out-dir belongs to document pdf --all";
    return {};
}

std::optional<std::string> CliApplication::readInput(const std::vector<std::string>& words) {
    const bool fromStdin = words.size() == 2 || words[2] == "-";
    std::ifstream file;
    if (!fromStdin) {
        file.open(words[2], std::ios::binary);
        if (!file) return std::nullopt;
    }
    std::istream& in = fromStdin ? std::cin : file;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string CliApplication::checkDerived(const Request& request) {
    const auto& words = request.words;
    const bool storno = isCommand(words, {"document", "storno"});
    const bool invoice = isCommand(words, {"document", "invoice"});
    const bool modify = words.size() >= 2 && words.size() <= 3 && words[1] == "modify";
    if (!storno && !invoice && !modify) {
        return request.from ? "--from belongs to document invoice" : "-";
    }
    const std::string name = "document " + words[1];
    if (!request.series || !request.number) return name + " needs --series and --number";
    if (request.json || request.out || request.outDir || request.all) {
        return name + " takes no --json, --out, --out-dir or --all";
    }
    if (invoice && (!request.from || (*request.from != "Proforma" && *request.from != "Aviz"))) {
        return "document invoice needs --from Proforma or --from Aviz";
    }
    if (!invoice && request.from) return "--from belongs to document invoice";
    if (modify != request.type.has_value()) {
        return modify ? "document modify needs --type" : name + " takes no --type";
    }
    return {};
}

std::string CliApplication::usageOf(const std::vector<std::string>& words) {
    // The synopsis is the usage text up to its first empty line: an entry is a line that
    // begins "  quorint-cli", then its indented continuation lines.
    struct Entry {
        std::string text;
        std::vector<std::string> command;
    };
    std::vector<Entry> entries;
    std::istringstream synopsis(usage());
    std::string line;
    std::getline(synopsis, line);
    while (std::getline(synopsis, line) && !line.empty()) {
        if (!line.starts_with("  quorint-cli")) {
            if (!entries.empty()) entries.back().text += "\n" + line;
            continue;
        }
        Entry entry{line.substr(2), {}};
        std::istringstream tokens(line);
        std::string token;
        bool skipValue = false;
        while (tokens >> token) {
            if (skipValue || token == "quorint-cli" || token == "[--home" || token == "DIR]") {
                skipValue = false;
                continue;
            }
            if (token == "--company") {
                skipValue = true;
                continue;
            }
            if (token.starts_with("-") || token.starts_with("[") ||
                !std::islower(static_cast<unsigned char>(token.front()))) {
                break;
            }
            entry.command.push_back(token);
        }
        entries.push_back(std::move(entry));
    }

    // Each word narrows the entries to those whose command has it in that place ("cancel" is
    // found in "cancel|restore"); a word no entry has there ends the narrowing.
    const auto has = [](const std::string& alternatives, const std::string& word) {
        std::istringstream parts(alternatives);
        std::string part;
        while (std::getline(parts, part, '|')) {
            if (part == word) return true;
        }
        return false;
    };
    std::vector<const Entry*> chosen;
    for (const Entry& entry : entries) chosen.push_back(&entry);
    for (std::size_t place = 0; place < words.size(); ++place) {
        std::vector<const Entry*> narrower;
        for (const Entry* entry : chosen) {
            if (place < entry->command.size() && has(entry->command[place], words[place])) {
                narrower.push_back(entry);
            }
        }
        if (narrower.empty()) {
            if (place == 0) return {};
            break;
        }
        chosen = std::move(narrower);
    }
    if (words.empty()) return {};
    std::string text;
    for (const Entry* entry : chosen) text += entry->text + "\n";
    return text;
}

std::string CliApplication::version() {
    return "quorint-cli " + ProgramVersion::running().text() + "\n";
}

int CliApplication::usageError(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    if (const std::string entries = usageOf(commandWords_); !entries.empty()) {
        err_ << "Usage: " << entries;
    }
    err_ << "See quorint-cli --help for every command.\n";
    return kUsage;
}

int CliApplication::run(const std::vector<std::string>& args) {
    Request request;
    std::vector<std::string> shared = args;
    if (ReportOptions::isReport(args)) {
        if (const std::string problem = ReportOptions::take(shared, request.report);
            !problem.empty()) {
            commandWords_ = {};
            return usageError(problem);
        }
    }
    if (ListCommand::isList(args)) {
        commandWords_ = {"list"};
        if (const std::string problem = ListCommand::take(shared, request.list); !problem.empty()) {
            return usageError(problem);
        }
    }
    if (RecurringCommand::isRecurring(args)) {
        if (const std::string problem = RecurringCommand::take(shared, request.recurring);
            !problem.empty()) {
            return usageError(problem);
        }
    }
    if (ImportCommand::isImport(args)) {
        if (const std::string problem = ImportCommand::take(shared, request.import);
            !problem.empty()) {
            return usageError(problem);
        }
    }
    const std::string problem = parse(shared, request);
    commandWords_ = request.words;
    if (!problem.empty()) return usageError(problem);
    if (request.help) {
        out_ << usage();
        return kDone;
    }
    if (request.version) {
        out_ << version();
        return kDone;
    }
    try {
        const HomeFolder home = HomeFolder::resolve(request.home);
        const ProgramSettings settings(home.configIni());
        std::optional<std::string> password;
        if (request.passwordStdin) password = stdinLine();
        CliPrompter prompter(err_, request.yes, password);
        const SystemClock clock;
        if (request.words.front() == "words") {
            return RatesCommand(out_, err_)
                .words(request.words[1], request.currency.value_or("RON"));
        }
        if (request.words.front() == "anaf") {
            return EfacturaCommand(out_, err_)
                .anaf(home, settings, clock, request.words[1], request.json);
        }
        if (request.words.front() == "rates") {
            return RatesCommand(out_, err_)
                .rates(settings, clock, prompter, request.day.value_or("azi"),
                       request.percent.value_or(""));
        }
        if (request.words.front() == "update") {
            UpdateCommand command(home, settings, prompter, out_, err_);
            return request.words[1] == "check" ? command.check(request.json) : command.install();
        }
        StartUp startUp(home, ShareFolder::locate(), settings, prompter, clock);
        startUp.prepareFolders();

        if (request.words.front() == "companies") return listCompanies(home, prompter, clock);
        if (request.words.front() == "document") return document(startUp, prompter, clock, request);
        if (request.words.front() == "clients" || request.words.front() == "products") {
            return nomenclator(startUp, prompter, clock, request);
        }
        if (request.words.front() == "mail") return mail(startUp, prompter, clock, request);
        if (request.words.front() == "backup") return backup(startUp, prompter, clock, request);
        if (request.words.front() == "recurring") {
            return recurring(startUp, prompter, clock, request);
        }
        if (request.words.front() == "collection") {
            return collection(startUp, prompter, clock, request);
        }
        if (request.words.front() == "list") return list(startUp, prompter, clock, request);
        if (request.words.front() == "efactura") return efactura(startUp, prompter, clock, request);
        if (ReportOptions::isReportNoun(request.words.front())) {
            return report(startUp, prompter, clock, request);
        }
        if (request.words.front() == "chart") {
            if (!openCompany(startUp, prompter, clock, request)) return kRefused;
            return ChartCommand(startUp.connection().db(), out_)
                .chart(request.currency.value_or("RON"), request.json);
        }
        if (isConfiguration(request.words.front())) {
            return configuration(startUp, prompter, clock, request);
        }
        if (request.words.size() == 3) return companyPassword(startUp, prompter, clock, request);
        if (request.words.back() == "create") return createCompany(home, prompter, request);
        return deleteCompany(home, prompter, clock, request);
    } catch (const std::exception& e) {
        err_ << "quorint-cli: " << e.what() << '\n';
        return kRefused;
    }
}

std::string CliApplication::stdinLine() {
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int CliApplication::companyPassword(StartUp& startUp, Prompter& prompter, const Clock& clock,
                                    const Request& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    CompanyPasswordModel model(startUp.connection(),
                               ProgramSettings(startUp.home().configIni()).databasePassword(),
                               prompter);
    if (request.words[2] == "remove") return model.Elimina() ? kDone : kRefused;
    const std::string password = stdinLine();
    model.setNewPassword(password);
    model.setConfirmation(password);
    return model.Schimba() ? kDone : kRefused;
}

int CliApplication::listCompanies(const HomeFolder& home, Prompter& prompter, const Clock& clock) {
    // The window's loading step would delete stray files: a listing only reads.
    SelectCompanyModel model(home, prompter, clock);
    model.RefreshList();
    for (const auto& row : model.rows()) {
        if (row.isAddRow) continue;
        out_ << row.number << '\t' << row.name << '\t' << row.cui << '\n';
    }
    return kDone;
}

int CliApplication::createCompany(const HomeFolder& home, Prompter& prompter,
                                  const Request& request) {
    CompanyCreateModel model(home, ProgramSettings(home.configIni()), prompter);
    return model.Adauga(*request.name, *request.cui).created ? kDone : kRefused;
}

int CliApplication::deleteCompany(const HomeFolder& home, Prompter& prompter, const Clock& clock,
                                  const Request& request) {
    // Only the named company's files are moved; stray files stay where they are.
    SelectCompanyModel model(home, prompter, clock);
    model.RefreshList();
    const auto& rows = model.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].isAddRow || rows[i].cui != *request.cui) continue;
        const bool demo = rows[i].isDemo;
        if (model.Sterge(static_cast<int>(i))) return kDone;
        if (!request.yes && !demo) {
            err_ << "quorint-cli: firma nu a fost stearsa; confirmati stergerea cu --yes\n";
        }
        return kRefused;
    }
    err_ << "quorint-cli: nu exista nicio firma cu codul fiscal \"" << *request.cui << "\"\n";
    return kRefused;
}

int CliApplication::document(StartUp& startUp, Prompter& prompter, const Clock& clock,
                             const Request& request) {
    DocumentCommand::Draft draft;
    const bool creating = request.words[1] == "create";
    const bool modifying = request.words[1] == "modify";
    // A modification without a file saves the document as it stands.
    if (creating || (modifying && request.words.size() == 3)) {
        const auto json = readInput(request.words);
        if (!json) return usageError("cannot read \"" + request.words[2] + "\"");
        if (const std::string problem = DocumentCommand::parse(*json, draft, modifying);
            !problem.empty()) {
            return usageError(problem);
        }
    }

    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    if (request.words[1] == "cancel" || request.words[1] == "restore") {
        return CancelCommand(startUp.connection().db(), prompter, out_, err_)
            .document(*request.type, *request.series, *request.number,
                      request.words[1] == "cancel");
    }
    DocumentCommand command(startUp.connection().db(), prompter, clock, out_, err_);
    const ProgramSettings settings(startUp.home().configIni());
    const DocumentCommand::CurrencyPlace currencyPlace{
        settings, SelectCompanyModel::companyFor(startUp.home(), *request.company).settingsFile};
    if (creating) return command.create(draft, currencyPlace);
    if (request.words[1] == "storno") {
        return command.storno(*request.series, *request.number, currencyPlace);
    }
    if (request.words[1] == "invoice") {
        return command.invoice(*request.from, *request.series, *request.number, currencyPlace,
                               request.rate);
    }
    if (request.words[1] == "modify") {
        return command.modify({*request.type, *request.series, *request.number}, draft,
                              currencyPlace);
    }
    if (request.words[1] == "pdf") {
        const CurrentCompany company =
            SelectCompanyModel::companyFor(startUp.home(), *request.company);
        const DocumentPdf::Place place{startUp.home().root(), company.cui, company.settingsFile,
                                       startUp.footerText(), startUp.encodeAscii85()};
        if (request.all) return command.pdfAll(place, request.type, *request.outDir);
        return command.pdf(place, {*request.type, *request.series, *request.number}, request.out);
    }
    if (request.words[1] == "mail") {
        return mailDocument(startUp, settings, prompter, clock, request)
            .document({*request.type, *request.series, *request.number}, mailOptions(request));
    }
    if (request.words[1] == "efactura") {
        return EfacturaCommand(out_, err_)
            .exportInvoice(startUp.connection().db(), prompter, clock,
                           {*request.type, *request.series, *request.number}, request.out);
    }
    if (request.words[1] == "show") {
        return command.show(*request.type, *request.series, *request.number, request.json);
    }
    return command.nextNumber(*request.type, request.series);
}

int CliApplication::efactura(StartUp& startUp, Prompter& prompter, const Clock& clock,
                             const Request& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    const ProgramSettings settings(startUp.home().configIni());
    // Archives of a few megabytes; an upload waits for the authority's answer.
    HttpClient http(HttpClient::Limits{.connectTimeout = std::chrono::seconds(10),
                                       .totalTimeout = std::chrono::seconds(60),
                                       .maxBodyBytes = 16 * 1024 * 1024});
    SpvClient client({settings.spvUrl(), settings.spvAuthUrl(), settings.spvEnvironment()},
                     std::move(http),
                     [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    SpvService service(startUp.connection().db(), prompter, clock, std::move(client),
                       startUp.home().root() / "efactura" / company.cui);
    SpvCommand command(service, std::cin, out_, err_);
    const std::string& verb = request.words[1];
    const auto key = [&request]() -> std::optional<DocumentStore::Key> {
        if (!request.type) return std::nullopt;
        return DocumentStore::Key{*request.type, *request.series, *request.number};
    };
    if (verb == "app") return command.app();
    if (verb == "auth") return command.auth();
    if (verb == "token") return command.tokenSet();
    if (verb == "send") return request.allUnsent ? command.sendAllUnsent() : command.send(*key());
    if (verb == "status") return command.status(key());
    return command.inbox(
        request.days ? std::stoi(*request.days) : 60, request.json,
        request.download ? std::optional<std::filesystem::path>(*request.download) : std::nullopt);
}

int CliApplication::backup(StartUp& startUp, Prompter& prompter, const Clock& clock,
                           const Request& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    const ProgramSettings settings(startUp.home().configIni());
    BackupCommand command(startUp.connection().db(), startUp.connection().key(),
                          SelectCompanyModel::companyFor(startUp.home(), *request.company),
                          startUp.home(), settings, prompter, clock, std::cin, out_, err_);
    if (request.words[1] == "password") return command.password(request.words[2] == "set");
    return request.words[1] == "now" ? command.now(request.to) : command.email();
}

int CliApplication::recurring(StartUp& startUp, Prompter& prompter, const Clock& clock,
                              const Request& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    RecurringCommand command(startUp.connection().db(), prompter, clock, out_, err_);
    const std::string& verb = request.words[1];
    if (verb == "list") return command.list(request.json);
    if (verb == "add") return command.add(*request.series, *request.number, request.recurring);
    if (verb == "remove") return command.remove(*request.recurring.id);
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    return command.run(ProgramSettings(startUp.home().configIni()), company.settingsFile,
                       {startUp.home().root(), company.cui, company.settingsFile,
                        startUp.footerText(), startUp.encodeAscii85()});
}

bool CliApplication::openCompany(StartUp& startUp, Prompter& prompter, const Clock& clock,
                                 const Request& request) {
    SelectCompanyModel selection(startUp.home(), prompter, clock);
    selection.RefreshList();
    const auto& rows = selection.rows();
    const bool known = std::any_of(rows.begin(), rows.end(), [&](const CompanyRow& row) {
        return !row.isAddRow && row.cui == *request.company;
    });
    if (!known) {
        err_ << "quorint-cli: nu exista nicio firma cu codul fiscal \"" << *request.company
             << "\"\n";
        return false;
    }
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    const CompanyConnection::Result opened = startUp.openCompany(company);
    // A refused file has had its message from the connection.
    if (opened == CompanyConnection::Result::Failed) {
        err_ << "quorint-cli: baza de date a firmei \"" << *request.company
             << "\" nu a putut fi deschisa\n";
    }
    return opened == CompanyConnection::Result::Opened;
}

int CliApplication::configuration(StartUp& startUp, Prompter& prompter, const Clock& clock,
                                  const Request& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    ConfigCommand command(startUp.connection().db(), prompter,
                          SelectCompanyModel::companyFor(startUp.home(), *request.company),
                          startUp.home().img(), out_, err_);
    const std::string& noun = request.words[0];
    const std::string& verb = request.words[1];
    const std::vector<std::string> assignments(request.words.begin() + 2, request.words.end());
    if (noun == "series") {
        if (verb == "list") return command.seriesList(request.json);
        if (verb == "add") return command.seriesAdd(*request.type, *request.series, *request.first);
        return command.seriesDelete(*request.type, *request.series);
    }
    if (noun == "vat") return command.vatList(request.json);
    if (noun == "supplier") {
        return verb == "show" ? command.supplierShow(request.json)
                              : command.supplierSet(assignments);
    }
    return verb == "show" ? command.settingsShow(request.json) : command.settingsSet(assignments);
}

int CliApplication::nomenclator(StartUp& startUp, Prompter& prompter, const Clock& clock,
                                const Request& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    const bool clients = request.words.front() == "clients";
    if (request.words[1] == "import") {
        return ImportCommand(startUp.connection().db(), prompter, out_, err_)
            .run(clients ? NomenclatorImportModel::Kind::Clienti
                         : NomenclatorImportModel::Kind::Produse,
                 request.words[2], request.import, request.json);
    }
    NomenclatorCommand command(startUp.connection().db(), prompter, out_);
    return clients ? command.clients(request.json) : command.products(request.json);
}

int CliApplication::list(StartUp& startUp, Prompter& prompter, const Clock& clock,
                         const Request& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    return ListCommand(startUp.connection().db(), out_, err_)
        .run(request.words[1], request.list, request.json);
}

int CliApplication::mail(StartUp& startUp, Prompter& prompter, const Clock& clock,
                         const Request& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    const ProgramSettings settings(startUp.home().configIni());
    MailCommand command(startUp.connection().db(), settings, prompter, std::cin, out_, err_);
    if (request.words[1] == "test") return command.test();
    if (request.words[2] == "show") return command.accountShow(request.json);
    return command.accountSet(
        *request.kind, std::vector<std::string>(request.words.begin() + 3, request.words.end()));
}

int CliApplication::collection(StartUp& startUp, Prompter& prompter, const Clock& clock,
                               const Request& request) {
    CollectionCommand::Draft draft;
    const std::string& verb = request.words[1];
    if (verb == "create") {
        const auto json = readInput(request.words);
        if (!json) return usageError("cannot read \"" + request.words[2] + "\"");
        if (const std::string problem = CollectionCommand::parse(*json, draft); !problem.empty()) {
            return usageError(problem);
        }
    }
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    Database& db = startUp.connection().db();
    if (verb == "cancel" || verb == "restore") {
        return CancelCommand(db, prompter, out_, err_)
            .collection(*request.series, *request.number, verb == "cancel");
    }
    const ProgramSettings settings(startUp.home().configIni());
    if (verb == "mail") {
        return mailDocument(startUp, settings, prompter, clock, request)
            .collection(*request.series, *request.number, mailOptions(request));
    }
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    CollectionCommand command(db, settings, prompter, clock, company.settingsFile, out_, err_);
    if (verb == "create") return command.create(draft);
    if (verb == "list") return command.list(request.json);
    const DocumentPdf::Place place{startUp.home().root(), company.cui, company.settingsFile,
                                   startUp.footerText(), startUp.encodeAscii85()};
    return command.pdf(place, *request.series, *request.number, request.out);
}

int CliApplication::report(StartUp& startUp, Prompter& prompter, const Clock& clock,
                           const Request& request) {
    if (!openCompany(startUp, prompter, clock, request)) return kRefused;
    Database& db = startUp.connection().db();
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    const DocumentPdf::Place place{startUp.home().root(), company.cui, company.settingsFile,
                                   startUp.footerText(), startUp.encodeAscii85()};
    const std::string& noun = request.words.front();
    const auto day = [](const std::optional<std::string>& text) -> std::optional<std::string> {
        if (!text) return std::nullopt;
        return ReportOptions::isoDay(*text);
    };
    if (noun == "journal") {
        return JournalCommand(db, prompter, clock, place, out_, err_)
            .sales(*day(request.from), *day(request.to), request.json, request.report);
    }
    if (noun == "reminder") {
        const ProgramSettings settings(startUp.home().configIni());
        ReminderCommand command(db, settings, prompter, clock, place, out_, err_);
        const ReminderCommand::Options options{request.to, request.message, request.yes};
        return request.report.allOverdue ? command.allOverdue(options)
                                         : command.client(*request.report.client, options);
    }
    StatementCommand command(db, prompter, clock, place, out_, err_);
    if (noun == "ageing") return command.ageing(request.json, request.report);
    return command.statement(*request.report.client, day(request.from), day(request.to),
                             request.json, request.report);
}

MailDocumentCommand CliApplication::mailDocument(StartUp& startUp, const ProgramSettings& settings,
                                                 Prompter& prompter, const Clock& clock,
                                                 const Request& request) {
    const CurrentCompany company = SelectCompanyModel::companyFor(startUp.home(), *request.company);
    return MailDocumentCommand(startUp.connection().db(), settings, prompter, clock,
                               {startUp.home().root(), company.cui, company.settingsFile,
                                startUp.footerText(), startUp.encodeAscii85()},
                               out_, err_);
}

MailDocumentCommand::Options CliApplication::mailOptions(const Request& request) {
    return {request.to, request.message, request.yes};
}

}  // namespace quorint
