#pragma once

#include <QHashFunctions>
#include <QMetaType>

#include <compare>

// A client of the agency database: DependentID 0 is the primary client,
// 1 and up are that client's dependents (each a client row of its own).
struct ClientKey {
    int ClientID = 0;
    int DependentID = 0;

    bool isPrimary() const { return DependentID == 0; }
    bool operator==(const ClientKey&) const = default;
    auto operator<=>(const ClientKey&) const = default;
};

inline size_t qHash(const ClientKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.ClientID, key.DependentID);
}

Q_DECLARE_METATYPE(ClientKey)
