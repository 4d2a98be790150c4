#pragma once
// The two errors of level reading. Both carry a short machine code and a message and derive
// from the base error class (not KestrelError), so creating one logs nothing.
//   LevelParseError: structure and identifier problems.
//   LevelDataError: values out of range and unrecognised input.
//
// An error raised while one cell is read or written also carries that cell's position, apart
// from the message (which stays the kind's own text): `cell()` on a level error, or
// `CellErrorPosition::Of` on any error. The logged form (`toString`) appends it as
// " (cell (row,column))".

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "error/Error.h"

namespace match3 {

// The position of the cell in which an error arose.
struct CellPosition {
    int32_t row = 0;
    int32_t column = 0;

    // "cell (row,column)".
    std::string toString() const {
        return "cell (" + std::to_string(row) + "," + std::to_string(column) + ")";
    }
    bool operator==(const CellPosition&) const = default;
};

// The part of an error that names the cell it arose in; none outside cells.
class CellErrorPosition {
public:
    const std::optional<CellPosition>& cell() const { return cell_; }
    void setCell(CellPosition position) { cell_ = position; }

    // The cell named by any error; none when the error names no cell.
    static std::optional<CellPosition> Of(const std::exception& e) {
        const auto* positioned = dynamic_cast<const CellErrorPosition*>(&e);
        return positioned ? positioned->cell_ : std::nullopt;
    }

protected:
    CellErrorPosition() = default;
    ~CellErrorPosition() = default;
    // " (cell (row,column))", or nothing.
    std::string suffix() const { return cell_ ? " (" + cell_->toString() + ")" : std::string(); }

private:
    std::optional<CellPosition> cell_;
};

class LevelError : public kestrel::Error, public CellErrorPosition {
public:
    LevelError(std::string code, const std::string& message, std::string kind)
        : kestrel::Error(message, std::move(kind)), code_(std::move(code)) {}
    const std::string& code() const { return code_; }
    std::string toString() const override {
        return kind() + " " + code_ + ": " + what() + suffix();
    }

private:
    std::string code_;
};

class LevelParseError : public LevelError {
public:
    LevelParseError(std::string code, const std::string& message)
        : LevelError(std::move(code), message, "LevelParseError") {}
};

class LevelDataError : public LevelError {
public:
    LevelDataError(std::string code, const std::string& message)
        : LevelError(std::move(code), message, "LevelDataError") {}
};

// A plain error, or the range error of a tag index, raised inside a cell: the same class to
// catch, the same kind and message, and the cell's position.
template <class Base>
class CellError final : public Base, public CellErrorPosition {
public:
    CellError(const Base& error, CellPosition position) : Base(error) { setCell(position); }
    std::string toString() const override { return Base::toString() + suffix(); }
};

}  // namespace match3
