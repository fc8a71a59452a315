#pragma once
// The bare SQLite run of what a piece of the application reads: every read statement the piece runs
// on a connection, with its bound values written into its text, kept in the order it ran and prepared
// once on the same connection (same file, same page cache). A run steps each through its rows and
// decodes every blob it returns as a picture, as the screens do with their thumbnails.
// Main thread only.

#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class TConsultasCapturadas final {
public:
    // Runs `trabalho` once with the connection traced, and prepares what it read.
    TConsultasCapturadas(sqlite3* banco, const std::function<void()>& trabalho);
    ~TConsultasCapturadas();
    TConsultasCapturadas(const TConsultasCapturadas&) = delete;
    TConsultasCapturadas& operator=(const TConsultasCapturadas&) = delete;

    // Runs every statement to its end; returns the pictures decoded (an undecodable blob counts none).
    int Executar();
    int Consultas() const { return int(FSentencas.size()); }

private:
    std::vector<sqlite3_stmt*> FSentencas;
};
