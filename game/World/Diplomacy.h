#pragma once

namespace tarsune::world {

class Player;

// A player's diplomatic state: standings, pacts, contracts and their logs.
class Diplomacy {
public:
    explicit Diplomacy(Player& player);
    ~Diplomacy();
    Diplomacy(const Diplomacy&) = delete;
    Diplomacy& operator=(const Diplomacy&) = delete;

    Player& getPlayer() const { return player; }

    // Whether this diplomacy counts the player as an enemy or an ally.
    bool hasEnemy(const Player& other) const;
    bool hasAlly(const Player& other) const;
    // Raises this (native) player's aggression against the player.
    void modifyAggressionAgainst(const Player& other, double amount);

private:
    Player& player;
};

} // namespace tarsune::world
