// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoCongregation.h"

#include "data/CodePage.h"
#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace quorvel::datawriter {
namespace {

namespace pl = publisher_layout;

// A small generator of our own: the standard distributions may differ
// between library versions, and the demo must be the same everywhere.
class Random {
public:
    // The whole demo comes from one seeded stream, so each draw in makeDemoCongregation shifts
    // every value after it; adding, removing or reordering a draw changes all later records.
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    // Each call advances the state by a fixed odd step, then mixes it with xor-shift and multiply
    // rounds on 64-bit integers, so a seed gives the same sequence on any platform.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Both bounds are inclusive: between(1, 100) takes next() modulo 100 and adds 1, giving
    // 1..100; high must not be below low.
    int between(int low, int high)
    {
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    // True for draws 1..percent, so chance(45) holds on 45 of the 100 possible draws and chance(0)
    // never holds.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // The array is taken by reference so N is its element count; the element is next() modulo N.
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N])
    {
        return items[next() % N];
    }

private:
    std::uint64_t m_state;
};

// Every call of makeDemoCongregation starts a new generator from this seed, which is why equal
// options give equal output.
constexpr std::uint64_t kDemoSeed = 0x51756F7276656CULL;

const char* const kMaleNames[]
    = {"Jean",   "François", "Jérôme",  "Benoît",  "Frédéric", "Stéphane", "Loïc", "Rémi",     "Sébastien", "Joël",
       "Noël",   "André",    "Hervé",   "Gérard",  "Mathéo",   "Raphaël",  "Théo", "Cédric",   "Lucas",     "Michel",
       "Pierre", "Olivier",  "Nicolas", "Thierry", "Émile",    "Bernard",  "Gaël", "Aurélien", "Félix",     "Hugo"};
const char* const kFemaleNames[]
    = {"Élodie", "Hélène",   "Cécile",   "Gaëlle",    "Anaïs",    "Zoé",    "Thérèse", "Agnès",  "Léa",    "Mélanie",
       "Amélie", "Chloé",    "Valérie",  "Véronique", "Béatrice", "Sophie", "Marie",   "Inès",   "Noémie", "Maëlle",
       "Céline", "Isabelle", "Nathalie", "Océane",    "Josée",    "Solène", "Claire",  "Éloïse", "Lucie",  "Camille"};
const char* const kLastNames[]
    = {"Lefèvre", "Dupré",   "Bérard",  "Gauthier",  "Mercier",  "Rousseau",  "Lemaître", "Fournier", "Girard",
       "Bonnet",  "Faure",   "André",   "Chevalier", "Renard",   "Garnier",   "Perrin",   "Clément",  "Guérin",
       "Muller",  "Hébert",  "Lambert", "Fontaine",  "Roussel",  "Boucher",   "Caron",    "Leclerc",  "Barbier",
       "Brunet",  "Masson",  "Moreau",  "Morel",     "Dumont",   "Blanchard", "Aubert",   "Jacquet",  "Poirier",
       "Cordier", "Lemoine", "Bouvier", "Vidal",     "Gaillard", "Lacroix",   "Benoît",   "Ménard",   "Thénard",
       "Prévost", "Boyer",   "Chauvin", "Da Silva",  "Nguyen"};
const char* const kMiddleNames[] = {"Marie", "Joseph", "Louise", "Antoine", "Madeleine", "Paul", "Geneviève", "Louis"};
const char* const kStreets[] = {
    "rue des Lilas",       "avenue Jean Jaurès", "boulevard des Belges", "rue de la République", "place Bellecour",
    "rue Paul Bert",       "cours Gambetta",     "rue Garibaldi",        "quai Saint-Vincent",   "rue des Émeraudes",
    "chemin de Montauban", "rue Vendôme",        "impasse des Pêcheurs", "rue Sainte-Hélène",    "allée des Érables"};
const char* const kTowns[]
    = {"69003 Lyon", "69006 Lyon", "69007 Lyon", "69100 Villeurbanne", "69500 Bron", "69200 Vénissieux"};
const char* const kGroupNames[] = {"Centre", "Croix-Rousse", "Part-Dieu", "Gerland"};
const char* const kRemarkTexts[] = {"Malade",
                                    "Rapport en retard",
                                    "Vacances en famille",
                                    "Assemblée régionale",
                                    "Visite du responsable",
                                    "Hospitalisé deux semaines",
                                    "A aidé un groupe isolé",
                                    "Pionnier auxiliaire (30 h)",
                                    "Déménagement en cours",
                                    "Rapport remis par un proche"};
const char* const kExtraTexts[]
    = {"Travail : 04 72 10 20 30", "Contact d'urgence : son fils", "Ancienne assemblée : Grenoble"};

// Text in the data's code page; demo texts are chosen to fit it.
std::string bytes(std::string_view utf8)
{
    std::string out;
    // Throws instead of returning, so a demo text that CP1252 cannot encode stops the whole build
    // rather than reaching the files.
    if (!encodeText(utf8, "CP1252", out))
        throw std::invalid_argument("demo text outside the code page");
    return out;
}

// The first text from `make` that the scrambled format can carry: a few
// letter/position pairs would be stored as a byte the reader keeps as is.
template <typename Make>
std::string storable(Make make, std::size_t fieldOffset)
{
    // Each attempt calls make() again, which draws fresh values from the shared generator, so a
    // refused text also moves the stream on; after 100 refusals a logic_error is thrown.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string text = bytes(make());
        if (fitsScrambled(text, fieldOffset))
            return text;
    }
    throw std::logic_error("no storable demo text");
}

// Scrambles a zero-terminated copy, so the text itself stays untouched; only std::invalid_argument
// counts as not fitting, and any other exception reaches the caller.
bool fitsExtended(const std::string& text)
{
    std::vector<std::uint8_t> field(text.begin(), text.end());
    field.push_back(0);
    try {
        scrambleExtendedText(field.data(), field.size());
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

std::string dateText(int year, int month, int day)
{
    char buffer[16];
    // Eight digits, month first: dateText(1987, 3, 7) gives "03071987"; years keep four digits
    // because today lies in 1900..9999 and births go back at most 85 years.
    std::snprintf(buffer, sizeof buffer, "%02d%02d%04d", month, day, year);
    return buffer;
}

std::string phone(Random& random, const char* prefix)
{
    char buffer[32];
    // Four random pairs after the prefix, each padded to two digits, as in "04 07 93 15 60".
    std::snprintf(buffer, sizeof buffer, "%s %02d %02d %02d %02d", prefix, random.between(0, 99), random.between(0, 99),
                  random.between(0, 99), random.between(0, 99));
    return buffer;
}

struct Month {
    int year;
    int month; // 1..12
};

// The months of the previous and the current service year up to the report
// month (the month before today). Service years run September to August.
std::vector<Month> reportedMonths(const DemoOptions& o)
{
    // Example: today 2026-01 makes the report month 2025-12, at or after September, so the current
    // service year began 2025-09 and the list runs 2024-09 to 2025-12, 16 months; it holds 13
    // months (report month September) up to 24 (report month August).
    int reportYear = o.year;
    int reportMonth = o.month - 1;
    if (reportMonth < 1) {
        reportMonth = 12;
        --reportYear;
    }
    const int currentStart = reportMonth >= 9 ? reportYear : reportYear - 1;
    std::vector<Month> months;
    // The loop stops only on the report month, which always lies at least a year after the start
    // month.
    for (Month m{currentStart - 1, 9};;) {
        months.push_back(m);
        if (m.year == reportYear && m.month == reportMonth)
            break;
        if (++m.month > 12) {
            m.month = 1;
            ++m.year;
        }
    }
    return months;
}

enum class Role { Publisher, Auxiliary, Regular };

} // namespace

Congregation makeDemoCongregation(const DemoOptions& options)
{
    if (options.month < 1 || options.month > 12 || options.year < 1900 || options.year > 9999)
        throw std::invalid_argument("today must be a date between 1900 and 9999");

    Random random(kDemoSeed);
    Congregation c;
    c.scrambled = true;
    if (options.password) {
        std::string stored;
        // A single space is refused because congregationSummary reads a stored " " as no password;
        // the encoded bytes must also pass fitsScrambled at the password's field offset.
        if (!encodeText(*options.password, "CP1252", stored) || stored.empty() || stored.size() > 20 || stored == " "
            || !fitsScrambled(stored, pl::kDataPassword))
            throw std::invalid_argument(
                "the password must be 1 to 20 characters of the Western code page that the file can hold");
        c.password = stored;
    }

    // Sixty publishers and four groups normally; a large demo fills the record table but for one
    // record and uses twenty groups, named "Groupe 5" to "Groupe 20" after the four listed ones.
    const int publisherCount = options.large ? kRecordCapacity - 1 : 60;
    const int groupCount = options.large ? 20 : 4;
    c.groupCount = static_cast<std::int8_t>(groupCount);
    for (int g = 0; g < groupCount; ++g)
        c.groupNames.push_back(g < 4 ? bytes(kGroupNames[g]) : "Groupe " + std::to_string(g + 1));

    const std::vector<Month> months = reportedMonths(options);
    // A year, not a date: ages and baptism years below are counted against it.
    const int today = options.year;

    std::vector<Role> roles;
    int elders = 0, servants = 0;
    // Hold the previous publisher's last name, address and home phone, updated every pass, for a
    // family member to take over.
    std::string familyName, familyAddress, familyPhone;
    for (int i = 0; i < publisherCount; ++i) {
        PublisherSpec p;
        const bool male = random.chance(45);
        // Keys run from 101 in table order; extended records and remarks refer to publishers by
        // this key.
        p.publisherId = static_cast<std::uint16_t>(101 + i);
        p.personFlags = male ? 0x20 : 0x40;

        // Every third publisher joins the family of the one before.
        const bool family = i > 0 && i % 3 == 1 && !options.large;
        p.firstName
            = storable([&] { return male ? random.pick(kMaleNames) : random.pick(kFemaleNames); }, pl::kFirstName);
        // Publishers 1, 4, 7 … share the last name, address and home phone of publishers 0, 3, 6
        // …; a large demo has no families, and everyone draws a first name.
        if (family) {
            p.lastName = familyName;
            p.address = familyAddress;
            p.homePhone = familyPhone;
        } else {
            p.lastName = storable([&] { return random.pick(kLastNames); }, pl::kLastName);
            p.address = storable(
                [&] {
                    return std::to_string(random.between(1, 180)) + ", " + random.pick(kStreets) + ", "
                           + random.pick(kTowns);
                },
                pl::kAddress);
            p.homePhone = random.chance(70) ? phone(random, "04") : std::string();
        }
        familyName = p.lastName;
        familyAddress = p.address;
        familyPhone = p.homePhone;
        if (random.chance(80))
            p.mobilePhone = phone(random, random.chance(50) ? "06" : "07");

        // Ages of 10 to 85 years; days stop at 28 so every month gives a real date.
        const int birthYear = today - random.between(10, 85);
        p.birthDate = dateText(birthYear, random.between(1, 12), random.between(1, 28));
        const int baptismYear = birthYear + random.between(12, 30);
        // No baptism when its year would not fall before today's year, and never for publishers 5,
        // 22, 39, 56; an empty baptism date also rules out appointments and pioneering below.
        if (baptismYear < today && !(i % 17 == 5))
            p.baptismDate = dateText(baptismYear, random.between(1, 12), random.between(1, 28));

        // Publishers 7, 30, 53 get group 0; the others go round the groups, so publisher 6 of four
        // groups gets group 3.
        p.groupNumber = static_cast<std::int8_t>(i % 23 == 7 ? 0 : 1 + i % groupCount);
        p.anointed = (i == 4 || i == 31);
        p.hidden = (i == 12);

        // Appointments go to brothers: the first four elders, then four
        // ministerial servants (and proportionally more in a full table).
        const int wanted = publisherCount / 15;
        // wanted is 4 for 60 publishers. A baptized brother born more than 25 years before today
        // takes the elder flag while elders are short; otherwise a baptized brother takes the
        // servant flag while servants are short, so both are handed out side by side in table
        // order.
        if (male && !p.baptismDate.empty() && birthYear < today - 25 && elders < wanted) {
            p.personFlags |= 2;
            ++elders;
        } else if (male && !p.baptismDate.empty() && servants < wanted) {
            p.personFlags |= 1;
            ++servants;
        }

        // Regular pioneers are baptized publishers 3, 14, 25 …; auxiliary ones are baptized
        // publishers 2, 8, 20 …; publisher 14 matches both rules and the first wins.
        Role role = Role::Publisher;
        if (!p.baptismDate.empty() && i % 11 == 3)
            role = Role::Regular;
        else if (!p.baptismDate.empty() && i % 6 == 2)
            role = Role::Auxiliary;
        roles.push_back(role);

        for (const Month& m : months) {
            const int month = m.month - 1;
            // Slots alternate by calendar year, and a window of at most 24 months never reaches
            // one month in two years of equal parity: 2024-09..2026-08 puts September–December
            // 2024 and January–August 2026 in slot 0, so no figure overwrites another.
            const int slot = m.year % 2;
            // The status is set before the skip check: every month for a regular pioneer, about 30
            // percent of months for an auxiliary one.
            if (role == Role::Regular)
                p.pioneerStatus[month][slot] = 2;
            const bool auxiliary = role == Role::Auxiliary && random.chance(30);
            if (auxiliary)
                p.pioneerStatus[month][slot] = 1;
            // Only plain publishers miss a month, about 6 percent of the time.
            if (role == Role::Publisher && random.chance(6))
                continue; // no report that month

            int hours = random.between(2, 16);
            if (auxiliary)
                hours = random.between(30, 45);
            if (role == Role::Regular)
                hours = random.between(50, 85);
            // The hours bound the other figures: with 10 hours, placements are 0..8 and return
            // visits 0..5.
            p.setHours(month, slot, hours, random.between(0, 3));
            p.setFigure(Placements, month, slot, static_cast<std::uint16_t>(random.between(0, hours / 2 + 3)));
            p.setFigure(VideoShowings, month, slot, static_cast<std::uint16_t>(random.between(0, 6)));
            p.setFigure(ReturnVisits, month, slot, static_cast<std::uint16_t>(random.between(0, hours / 3 + 2)));
            p.setBibleStudies(month, slot, random.between(0, role == Role::Regular ? 5 : 2));
        }
        c.publishers.push_back(std::move(p));
    }

    // Full names in the extended file: every publisher of a full table, a
    // few otherwise; one link deliberately points at a record owned by
    // somebody else, as a damaged file would.
    const int extendedCount = options.large ? 600 : 12;
    const int step = options.large ? 1 : 5;
    // A small demo links publishers 0, 5, 10 … 55 to records 1 to 12; a large one links publishers
    // in table order, stopping at 600 records or at the last publisher.
    for (int n = 1; n <= extendedCount; ++n) {
        const int i = (n - 1) * step;
        if (i >= publisherCount)
            break;
        PublisherSpec& p = c.publishers[static_cast<std::size_t>(i)];
        ExtendedSpec e;
        e.recordNumber = n;
        e.ownerKey = p.publisherId;
        e.fullName = p.firstName + " " + bytes(random.pick(kMiddleNames)) + " " + p.lastName;
        // Falls back to first and last name, then to the last name alone, when the scrambling
        // refuses the longer form.
        if (!fitsExtended(e.fullName))
            e.fullName = p.firstName + " " + p.lastName;
        if (!fitsExtended(e.fullName))
            e.fullName = p.lastName; // the demo last names hold no capital accented letters, the only clashes
        // Extended records are numbered from 1; the publisher keeps that number to reach its
        // record.
        p.extendedRecordNumber = static_cast<std::uint16_t>(n);
        if (random.chance(40))
            e.extraText2 = bytes(random.pick(kExtraTexts));
        // In a small demo record 3 belongs to publisher 10, key 111, and gets owner key 1111, so
        // it no longer matches the publisher that links to it.
        if (n == 3)
            e.ownerKey = static_cast<std::uint16_t>(e.ownerKey + 1000);
        c.extended.push_back(std::move(e));
    }

    // Remarks: a full table gets as many as the reader holds.
    const int remarkCount = options.large ? 898 : 30;
    for (int r = 0; r < remarkCount; ++r) {
        // A large demo cycles the remarks through all publishers; a small one picks 30 publishers
        // at random, and each remark gets a random month of the window.
        const int i = options.large ? r % publisherCount : random.between(0, publisherCount - 1);
        const Month& m = months[static_cast<std::size_t>(random.between(0, static_cast<int>(months.size()) - 1))];
        RemarkSpec remark;
        remark.text = bytes(roles[static_cast<std::size_t>(i)] == Role::Auxiliary ? "Pionnier auxiliaire"
                                                                                  : random.pick(kRemarkTexts));
        remark.month = m.month;
        remark.year = m.year;
        remark.publisherKey = c.publishers[static_cast<std::size_t>(i)].publisherId;
        c.remarks.push_back(std::move(remark));
    }
    return c;
}

std::string congregationSummary(const std::filesystem::path& directory)
{
    PublisherTable table;
    GroupFile groups;
    loadPublisherData(table, groups, directory);
    ExtendedData extended;
    extended.directory = directory;
    loadExtendedCount(extended);
    RemarkTable remarks;
    loadRemarks(remarks, table, directory);

    int hidden = 0;
    int fullNames = 0;
    // Record 0 is skipped and left out of the publisher count below, just as one is taken off the
    // remark count.
    for (int i = 1; i < table.recordCount; ++i) {
        if (table.record(i).isHidden())
            ++hidden;
        if (findExtendedRecord(extended, table, i) & ExtendedHasFullName)
            ++fullNames;
    }
    const int publishers = table.recordCount - 1;
    // A stored single space means no password, the reason makeDemoCongregation refuses " ".
    const bool password = table.header().dataPassword() != " ";

    std::string out;
    out += "Data directory: " + directory.string() + "\n";
    out += "Publishers: " + std::to_string(publishers) + " (" + std::to_string(publishers - hidden) + " listed, "
           + std::to_string(hidden) + " hidden)\n";
    out += "Groups: " + std::to_string(groups.groupCount()) + "\n";
    out += "Extended records: " + std::to_string(extended.extendedRecordCount) + " (" + std::to_string(fullNames)
           + " full names found)\n";
    out += "Remarks: " + std::to_string(remarks.remarkCount - 1) + "\n";
    out += std::string("Password: ") + (password ? "set" : "none") + "\n";
    return out;
}

std::string prepareDemoFolder(const std::filesystem::path& directory, bool replace)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overloads never throw; a status that cannot be read counts as missing, and
    // create_directories then reports its own error.
    const fs::file_status status = fs::status(directory, ec);
    if (!fs::exists(status)) {
        fs::create_directories(directory, ec);
        if (ec)
            return "cannot create " + directory.string() + ": " + ec.message();
        return {};
    }
    if (!fs::is_directory(status))
        return directory.string() + " is not a directory";
    // With replace, the existing files are not looked at.
    if (replace)
        return {};
    std::string found;
    for (const char* name : {kPublisherFileName, kGroupFileName, kExtendedFileName, kRemarksFileName}) {
        // symlink_status looks at a link itself, so even a broken link under one of the four names
        // makes the folder count as taken.
        if (fs::exists(fs::symlink_status(directory / name, ec))) {
            found += found.empty() ? "" : ", ";
            found += name;
        }
    }
    if (!found.empty())
        return directory.string() + " already holds a congregation (" + found
               + "); give --replace to overwrite its files with the demo";
    return {};
}

} // namespace quorvel::datawriter
