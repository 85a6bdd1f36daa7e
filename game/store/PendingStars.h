// SPDX-License-Identifier: GPL-3.0-or-later
// Stars earned that the database could not take yet (locked by another program, a full
// disk, a damaged file being replaced): kept in memory and in a small side file in the
// writable directory, "PendingStars.txt", until a database user writes them.
//
// A pending star is only a claim: the writer re-reads the table first and writes it only when
// it is higher than what is stored then, so it can never lower a star earned meanwhile. So
// two copies of the game on one folder merge their claims in the side file rather than
// write over each other's.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class PendingStars {
  public:
    static PendingStars& shared();
    static constexpr const char* kFileName = "PendingStars.txt";

    struct Star {
        int level = 0;
        int way = 0;
        int stars = 0;
    };

    // Keeps stars (1..3) for a pair of level 1..12 and way 1..3, or the higher one already
    // pending; anything else is ignored. The side file is rewritten at once.
    void keep(int level, int way, int stars);
    // The pending stars of a pair, 0 when none.
    int starFor(int level, int way) const;
    // Drops the pair's claim once the table holds at least `stars`.
    void settle(int level, int way, int stars);

    // The round just won: its star is kept (as with keep) from the moment of success, so
    // quitting or being killed during the celebration loses nothing. The results store it
    // and the claim settles like any other; endRound forgets which claim was the round's.
    void claimRound(int level, int way, int stars);
    void endRound();
    // The round left without a result (the back button): the pair's pending star goes back
    // to what it was before the claim.
    void dropRoundClaim();

    // Writes the side file again when its last write failed (a full disk at the time).
    void saveAgainIfFailed();
    std::vector<Star> all() const;
    bool isEmpty() const;

    // Drops the memory; the side file is read again at next use (tests: a restart).
    void reset();

  private:
    PendingStars() = default;
    void load() const;
    void mergeFromFile() const;
    void save() const;

    struct RoundClaim {
        int level = 0;
        int way = 0;
        int stars = 0;
        int before = 0;  // the pair's pending star before the claim, 0 when none
    };

    mutable std::map<std::pair<int, int>, int> stars_;
    mutable std::string loadedFrom_;
    mutable bool writeFailureLogged_ = false;
    mutable bool saveFailed_ = false;
    RoundClaim round_;
};
