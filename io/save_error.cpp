// The wording of a failed save, the same on every platform.
#include "io/save_bytes.h"

#include "convert/system_reason.h"

void ThrowCannotCreate(const std::string& path, const std::string& reason) {
  throw SaveError(WithReason("ﾌｧｲﾙ " + path + " を作成できません", reason));
}

void ThrowWriteFailed(const std::string& path, const std::string& reason) {
  throw SaveError(WithReason("ｽﾄﾘｰﾑへの書き込みｴﾗｰ (ﾌｧｲﾙ " + path + ")", reason));
}
