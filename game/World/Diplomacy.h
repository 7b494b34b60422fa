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

private:
    Player& player;
};

} // namespace tarsune::world
