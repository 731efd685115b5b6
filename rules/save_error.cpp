// The wording of a failed save, the same on every platform.
#include "rules/save_bytes.h"

void ThrowCannotCreate(const std::string& path) { throw SaveError("ﾌｧｲﾙ " + path + " を作成できません"); }

void ThrowWriteFailed() { throw SaveError("ｽﾄﾘｰﾑへの書き込みｴﾗｰ"); }
