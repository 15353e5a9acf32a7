#pragma once
#include "game/modes/SingleplayAccount.h"

namespace Engine {
class World;
}

// The challenges' and the tutorial's view of the account mirror (PlayerData): the
// warm-up's coins, the challenge boxes and the tutorial's flags.
class AccountSingleplay : public Vantor::SingleplayAccount {
public:
    // Makes it the World's answer to the challenges.
    static void Install(Engine::World& world);

    void GetSingleRewardCoin(const std::string& label, int count, CoinCallback callback) override;
    void GetChallengeBox(const std::string& label, int count, BoxCallback callback) override;
    bool IsTutorialBox() const override;
    void SetTutorialComplete() override;
};
