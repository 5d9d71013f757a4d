#pragma once
// Save filters: write a prepared page set to a file.
#include <QString>
#include <string>

#include "report/PageSet.h"

namespace report {

class SaveFilter {
public:
    virtual ~SaveFilter();

    // Name shown in the preview's save dialog, and the file extension.
    const std::string& DisplayName() const { return displayName_; }
    void SetDisplayName(std::string name) { displayName_ = std::move(name); }
    virtual QString Extension() const = 0;

    // The file to write: a Windows-1252 name from the document layer, or a
    // path the user chose.
    void SetFileName(const std::string& fileName);
    void SetFilePath(const QString& path) { path_ = path; }
    const QString& FilePath() const { return path_; }

    bool ShowProgress() const { return showProgress_; }
    void SetShowProgress(bool show) { showProgress_ = show; }

    // Writes the pages. Raises EReportError without a file name or pages,
    // and rtl::EFCreateError when the file cannot be created.
    virtual void FilterPages(const PageSet& pages) = 0;

protected:
    explicit SaveFilter(std::string displayName) : displayName_(std::move(displayName)) {}
    void CheckTarget(const PageSet& pages) const;

private:
    std::string displayName_;
    QString path_;
    bool showProgress_ = false;
};

// The report engine's own banner: what the PDF filter gives as the
// document's author and creator until a layout sets others.
inline constexpr const char* kEngineBanner = "Projeto Orqa - Relatórios";

// PDF written by the engine (report/PdfWriter.h); title, author, keywords
// and creator go to the document information and to its XMP metadata.
// Author and creator start as the engine's banner.
class PdfFilter : public SaveFilter {
public:
    PdfFilter();

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Author() const { return author_; }
    void SetAuthor(std::string author) { author_ = std::move(author); }
    const std::string& Creator() const { return creator_; }
    void SetCreator(std::string creator) { creator_ = std::move(creator); }
    const std::string& Keywords() const { return keywords_; }
    void SetKeywords(std::string keywords) { keywords_ = std::move(keywords); }

    QString Extension() const override { return QStringLiteral("pdf"); }
    void FilterPages(const PageSet& pages) override;

    // The XMP packet written into the file.
    QByteArray XmpMetadata(const QString& fallbackTitle) const;

private:
    std::string title_;
    std::string author_ = kEngineBanner;
    std::string creator_ = kEngineBanner;
    std::string keywords_;
};

// The pages as one HTML file: every page a box of absolutely placed texts,
// lines, frames and pictures (pictures inline as PNG).
class HtmlFilter : public SaveFilter {
public:
    HtmlFilter();

    QString Extension() const override { return QStringLiteral("html"); }
    void FilterPages(const PageSet& pages) override;

    // The HTML text of the pages.
    static QString ToHtml(const PageSet& pages);
};

}  // namespace report
