// Built by the formatting module.
