#pragma once
// Names shared across the game: the stored keys, the analytics event names, the marker name of
// generated pieces, and the depth-first child lookup that finds those markers.
#include <string_view>

namespace vantrell {

class Transform;

class StringManager {
public:
    // Stored keys. A store written by one version of the game must stay readable by the next,
    // so these texts never change.
    static constexpr std::string_view GameMainData = "GameMainData";
    static constexpr std::string_view SkinSelectedID = "Skin_SelectedID";
    static constexpr std::string_view ClothLockedInfoID = "Cloth_LockInfoID";
    static constexpr std::string_view RopeLockedInfoID = "Rope_LockInfoID";
    static constexpr std::string_view Music = "Music";
    static constexpr std::string_view FirstPlayGame = "FirstGame";

    // Analytics event names.
    static constexpr std::string_view A_StartGame = "A_触发游戏";
    static constexpr std::string_view A_Arrive_Pos = "A_结束位置";
    static constexpr std::string_view B_Vedio_OpenGift = "B_视频_礼包打开";
    static constexpr std::string_view B_Vedio_ClickGift = "B_视频_礼包中点击";
    static constexpr std::string_view B_Vedio_GiftSuccess = "B_视频_礼包播放成功";
    static constexpr std::string_view C_Vedio_Skin = "C_视频_皮肤金币不足";
    static constexpr std::string_view C_Vedio_SkinSuccess = "C_视频_皮肤金币_不足播放成功";
    static constexpr std::string_view E_Share = "E_分享";
    static constexpr std::string_view H_PlayInserAds = "H_播放插屏";
    static constexpr std::string_view H_PlayInserClose = "H_插屏关闭";

    // Name of the marker child where the next generated piece attaches (also its tag).
    static constexpr std::string_view Tag_BaseTransName = "sign";

    // The first descendant of `trans` named exactly `name`, depth first: each child is checked
    // before its own descendants, and earlier children before later ones. Null when none.
    static Transform* FindChildByName(const Transform* trans, std::string_view name);
};

}  // namespace vantrell
