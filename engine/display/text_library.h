#pragma once
// SDL2_ttf's functions, and those of the FreeType and HarfBuzz it draws with, as the engine uses them (texts drawn
// in text.cpp and render.cpp, measured in measure.cpp), opened while the game runs rather than with the program
// (see text_library.cpp).

#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

namespace eng::detail {

#define ZORBIC_TEXT_FUNCTIONS(X)                                                                                     \
  X(TTF_Init)                                                                                                        \
  X(TTF_WasInit) X(TTF_OpenFontRW) X(TTF_SetFontOutline) X(TTF_RenderUTF8_Blended) X(FT_Init_FreeType)               \
      X(FT_New_Memory_Face) X(FT_Set_Char_Size) X(FT_MulFix) X(FT_Load_Glyph) X(FT_Outline_Get_CBox)                 \
          X(hb_ft_font_create_referenced) X(hb_ft_font_set_load_flags) X(hb_font_create_sub_font) X(hb_font_destroy) \
              X(hb_font_set_funcs) X(hb_font_funcs_create) X(hb_font_funcs_set_glyph_h_advance_func)                 \
                  X(hb_font_funcs_make_immutable) X(hb_buffer_create) X(hb_buffer_allocation_successful)             \
                      X(hb_buffer_clear_contents) X(hb_buffer_set_direction) X(hb_buffer_add_utf8)                   \
                          X(hb_buffer_guess_segment_properties) X(hb_shape) X(hb_buffer_get_glyph_infos)             \
                              X(hb_buffer_get_glyph_positions)

struct TextLibrary {
#define ZORBIC_TEXT_MEMBER(name) decltype(&::name) name = nullptr;
  ZORBIC_TEXT_FUNCTIONS(ZORBIC_TEXT_MEMBER)
#undef ZORBIC_TEXT_MEMBER
};

// The text library, opened at the first call (a call made meanwhile on another thread waits for it); nullptr when
// it cannot be found or lacks a function: texts are then neither drawn nor measured, as without the font file.
const TextLibrary* textLibrary();

}  // namespace eng::detail
