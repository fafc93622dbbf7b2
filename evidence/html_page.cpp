/*
 * Builds the fixed head of every page the tool writes, putting the content policy together piece
 * by piece so that the data: image source can be left out.
 */
#include "evidence/html_page.h"

namespace articlecheck {

std::string HtmlPageStart(std::string_view title, std::string_view style, bool data_images) {
  std::string page = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; )";
  // This is the only way images can load at all; without it, default-src 'none' blocks them.
  if (data_images) page += "img-src data:; ";
  page += R"(form-action 'none'; base-uri 'none'">
<meta name="referrer" content="no-referrer">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";
  page += title;
  page += "</title>\n<style>\n";
  page += style;
  page += "</style>\n</head>\n<body>\n";
  return page;
}

}  // namespace articlecheck
