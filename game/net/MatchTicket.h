#pragma once
#include <optional>
#include <string>

// The name of a 1-vs-1 relay match: what kind of game, on which map, for which
// match version. Devices find each other by its JSON, so both sides must write
// identical text for identical tickets.
struct MatchTicket {
    std::string matchType;     // the game type's name ("Multiplay" for a quick match)
    std::string mapName;       // "Quick", "All In" or the chosen map
    std::string matchVersion;  // the build's match version from the title data

    template <class V>
    void Fields(V& v) {
        v("matchType", matchType);
        v("mapName", mapName);
        v("matchVersion", matchVersion);
    }
    bool operator==(const MatchTicket&) const = default;

    // Compact JSON, the three members in this order.
    static std::string ConvertMatchTicketToString(const MatchTicket& ticket);
    struct Read;
    static Read ConvertMatchTicket(const std::string& text);
};

// What a listed match's name reads as: whether the text was readable at all,
// and the ticket, which a readable text may still lack ("null").
struct MatchTicket::Read {
    bool readable = false;
    std::optional<MatchTicket> ticket;
};
