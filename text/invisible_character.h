// Which characters show nothing where they stand, so that a message names them by their code.
#pragma once

// Controls and format characters (Unicode's Cc and Cf: a byte order mark, the joiners, the
// direction marks, the tags): in a message they would stand between the quotes as nothing.
bool IsInvisible(char32_t character);
