// The window's controls as the presenter speaks of them, whatever each toolkit calls them.
#pragma once

// A group stands for its box and everything in it: the form locks and greys them together.
enum class FormRole {
  kInputGroup,       // 入力ファイル: the label and "…"
  kTableGroup,       // 表の指定: the table box and its label
  kTableList,        // 一覧, beside the table box: the list of the input's tables
  kColumnGroup,      // 取り出す項目: the eight column boxes and すべての列
  kColumnBoxes,      // the eight column boxes alone, greyed while every column is taken
  kStandardReading,  // 標準の読み方
  kConvert,          // 変換
  kSave,             // 保存
  kClear,            // 消去
  kCancel,           // 中止, on the progress panel
};
