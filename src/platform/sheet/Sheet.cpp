// Built by the spreadsheet layer.
