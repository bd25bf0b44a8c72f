#pragma once
#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Button;
class Image;
class Node;
class Text;

// The Upgrades screen, opened from the title: the coins the player has, and for each bonus
// its icon, name and stars (its stored level), what its next level grants against what it
// grants now, and a buy button with the price, switched off when the coins fall short or
// the bonus is at its top level (hidden for a bonus that grants the same at every level).
// A purchase is made in one step with the profile, so a second copy of the game on the same
// profile can neither spend the coins twice nor raise a level twice.
class UpgradesPanel : public Behaviour {
    CK_BEHAVIOUR(UpgradesPanel, Behaviour)

public:
    static constexpr int kStars = 3;
    // Template settings, wired by the scene: one row per bonus id.
    struct Row {
        Ref<Node> root;
        Ref<Image> icon;
        Ref<Text> name;
        std::array<Ref<Image>, kStars> stars;
        Ref<Text> next;
        Ref<Button> buy;
        Ref<Text> price;
        Ref<Node> priceCoin;
    };
    std::vector<Row> rows;
    Ref<Text> coins;
    // Says when a purchase could not be saved.
    Ref<Text> status;

    void Open();
    void Close();
    void OnBuyClick(int iBonusID);

protected:
    void OnActivate() override;

private:
    void Show();
    void ShowRow(int iBonusID, Row& row, int iCoins);
};
